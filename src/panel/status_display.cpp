#include "panel/status_display.h"

#include "chip/analog_readout.h"
#include "ui/template_dialog.h"
#include "widgets/led.h"

#include <QLabel>

namespace pelmora {
namespace {

struct LampSpec {
    SynthLamp lamp;
    int id;
    LedColor colour;
};

// In the order they are set.
constexpr LampSpec kLamps[] = {
    {SynthLamp::Low, 1219, LedColor::Blue},
    {SynthLamp::Lock, 1218, LedColor::Green},
    {SynthLamp::High, 1217, LedColor::Red},
};

} // namespace

StatusDisplay::StatusDisplay(TemplateDialog& panel, int bandTextId, std::span<const StatusStep> order)
    : m_panel(panel), m_bandTextId(bandTextId), m_order(order)
{
}

void StatusDisplay::update(const ADRecord& record)
{
    for (StatusStep step : m_order) {
        switch (step) {
        case StatusStep::Band:
            showBand(record);
            break;
        case StatusStep::Lamps:
            showLamps(record);
            break;
        case StatusStep::Temperatures:
            showReadouts(record, 0, kTemperatureReadouts);
            break;
        case StatusStep::Agc:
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
    m_panel.control<QLabel>(m_bandTextId)->setText(QString::number(synthBandOf(record)));
}

void StatusDisplay::showLamps(const ADRecord& record)
{
    const std::optional<SynthLamp> lit = litSynthLamp(synthStatusOf(record));
    for (const LampSpec& lamp : kLamps) {
        const LedMode mode = lit == lamp.lamp ? LedMode::On : LedMode::Disabled;
        m_panel.control<CLed>(lamp.id)->SetLed(lamp.colour, mode, LedShape::Round);
    }
}

void StatusDisplay::showReadouts(const ADRecord& record, std::size_t first, std::size_t end)
{
    const auto readouts = analogReadouts();
    for (std::size_t i = first; i < end; ++i) {
        const AnalogReadout& readout = readouts[i];
        m_panel.control<QLabel>(readout.controlId)
            ->setText(QString::fromStdString(readout.text(record[readout.recordIndex])));
    }
}

} // namespace pelmora
