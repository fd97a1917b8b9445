// SPDX-License-Identifier: MIT
#include "panel/status_display.h"

#include "chip/analog_readout.h"
#include "ui/template_dialog.h"
#include "widgets/led.h"

#include <QLabel>

namespace pelmora {
namespace {

// Shows each analog record on a panel's labels and lamps, which it finds by id through the dialog.
// An update notes the time, undoes the greyed state if there is one, then runs the steps in the
// order the panel gave. The flag m_old ties the two states together: showOld sets it, and the next
// update clears it and enables the readouts again.
struct LampSpec {
    SynthLamp lamp;
    int id;
    LedColor colour;
};

// In the order they are set.
constexpr LampSpec kLamps[] = {
    {SynthLamp::Low, panel_id::kSynthLowLamp, LedColor::Blue},
    {SynthLamp::Lock, panel_id::kSynthLockLamp, LedColor::Green},
    {SynthLamp::High, panel_id::kSynthHighLamp, LedColor::Red},
};

// A label repaints itself and the picture under it: only for a new text.
void showText(QLabel& label, const QString& text)
{
    if (label.text() != text)
        label.setText(text);
}

} // namespace

// The order is a span and the panel a reference, so neither is owned and both have to outlive this
// object.
StatusDisplay::StatusDisplay(TemplateDialog& panel, int bandTextId, int ageLineId,
                             std::span<const StatusStep> order)
    : m_panel(panel), m_bandTextId(bandTextId), m_ageLineId(ageLineId), m_order(order)
{
}

// Leaves the last values in place and only greys them. The age line is not among the greyed
// controls, so it stays readable.
void StatusDisplay::showOld()
{
    m_old = true;
    setReadoutsEnabled(false);
    showText(*m_panel.control<QLabel>(m_ageLineId),
             m_lastRecordAt.isNull()
                 ? QStringLiteral("No record yet")
                 : QStringLiteral("Last record %1").arg(m_lastRecordAt.toString(u"HH:mm:ss")));
}

// Disabled labels and lamps are drawn grey and reported unavailable to
// screen readers; a lamp that was lit is not left lit.
void StatusDisplay::setReadoutsEnabled(bool enabled)
{
    m_panel.widget(m_bandTextId)->setEnabled(enabled);
    for (int label : kReadoutLabels)
        m_panel.widget(label)->setEnabled(enabled);
    for (const LampSpec& lamp : kLamps)
        m_panel.widget(lamp.id)->setEnabled(enabled);
}

void StatusDisplay::update(const ADRecord& record)
{
    // The time of arrival by this computer's clock; nothing in the record is used for it.
    m_lastRecordAt = QTime::currentTime();
    if (m_old) {
        m_old = false;
        setReadoutsEnabled(true);
        m_panel.control<QLabel>(m_ageLineId)->clear();
    }
    for (StatusStep step : m_order) {
        switch (step) {
        case StatusStep::Band:
            showBand(record);
            break;
        case StatusStep::Lamps:
            showLamps(record);
            break;
        case StatusStep::Temperatures:
            // The two readout steps split the list at kTemperatureReadouts: this one stops before
            // that index and Rails starts at it, so no readout is shown twice.
            showReadouts(record, 0, kTemperatureReadouts);
            break;
        case StatusStep::Agc:
            // Calling an empty std::function would throw, and none is set by default.
            if (m_agcUpdate)
                m_agcUpdate(record);
            break;
        case StatusStep::Rails:
            showReadouts(record, kTemperatureReadouts, analogReadouts().size());
            break;
        }
    }
}

void StatusDisplay::showBand(const ADRecord& record)
{
    showText(*m_panel.control<QLabel>(m_bandTextId), QString::number(synthBandOf(record)));
}

void StatusDisplay::showLamps(const ADRecord& record)
{
    // At most one lamp is lit. With no value the comparison below fails for all three, and each is
    // set to Disabled.
    const std::optional<SynthLamp> lit = litSynthLamp(synthStatusOf(record));
    for (const LampSpec& lamp : kLamps) {
        const LedMode mode = lit == lamp.lamp ? LedMode::On : LedMode::Disabled;
        m_panel.control<CLed>(lamp.id)->SetLed(lamp.colour, mode, LedShape::Round);
    }
}

void StatusDisplay::showReadouts(const ADRecord& record, std::size_t first, std::size_t end)
{
    // The index i serves both the readouts and kReadoutLabels, so their orders have to match;
    // recordIndex alone says where the value lies in the record.
    const auto readouts = analogReadouts();
    for (std::size_t i = first; i < end; ++i) {
        const AnalogReadout& readout = readouts[i];
        showText(*m_panel.control<QLabel>(kReadoutLabels[i]),
                 QString::fromStdString(readout.text(record[readout.recordIndex])));
    }
}

} // namespace pelmora
