// SPDX-License-Identifier: MIT
#include "bare_panels.h"

#include "chip/analog_readout.h"
#include "emu/analog_model.h"
#include "panel/status_display.h"
#include "res/resource_paths.h"
#include "rx/rx_panel_template.h"
#include "tx/tx_panel_template.h"
#include "ui/dialog_units.h"
#include "ui/template_dialog.h"
#include "widgets/lamp_picture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include <array>
#include <vector>

namespace pelmora::bench {
namespace {

// Builds three plain Qt windows and feeds the two panels with emulated analog values. Each panel
// comes from a dialog template whose picture entry is swapped for a label holding an SVG drawn
// once at construction. A tick reads a record from the panel's own model, turns raw readings into
// label text and picks lamp pixmaps from a prerendered set that both panels share. The main window
// is shown but gets no updates. The three lamp arrays are parallel: one index gives a lamp's
// control, colour and lighting status.
constexpr int kLamps[] = {panel_id::kSynthLowLamp, panel_id::kSynthLockLamp,
                          panel_id::kSynthHighLamp}; // blue, green, red
constexpr LedColor kLampColours[] = {LedColor::Blue, LedColor::Green, LedColor::Red};
constexpr int kStatusForLamp[] = {0, 1, 3};

// The program's own lamp pictures: [lamp][lit].
std::array<std::array<QPixmap, 2>, 3> lampPictures(qreal ratio)
{
    std::array<std::array<QPixmap, 2>, 3> pictures;
    for (std::size_t lamp = 0; lamp < 3; ++lamp) {
        for (const LedMode mode : {LedMode::Disabled, LedMode::On})
            pictures[lamp][mode == LedMode::On] =
                QPixmap::fromImage(lampPicture(kLampColours[lamp], mode, LedShape::Round, ratio));
    }
    // The second index is 0 for unlit and 1 for lit, so a comparison's bool can select the picture
    // directly.
    return pictures;
}

// Passed to TemplateDialog as its lamp factory; the label stays empty until the first tick sets a
// pixmap.
QLabel* lampLabel(const ControlSpec&, QWidget* parent)
{
    auto* lamp = new QLabel(parent);
    lamp->setAlignment(Qt::AlignCenter);
    return lamp;
}

// A panel's template without its picture, which a label draws instead.
struct BarePanel {
    // Takes the template by value, so removing an entry leaves the caller's copy alone. The
    // template must contain a Picture control.
    BarePanel(DialogTemplate dialog, const char* name, int bandTextId, const QString& picture,
              std::size_t seed)
        : bandText(bandTextId), model(seed)
    {
        auto pictureEntry = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                         [](const ControlSpec& c) { return c.kind == ControlKind::Picture; });
        // Taken before the erase, which invalidates the iterator.
        const QRect pictureRect = dialogUnitsToPixels(pictureEntry->rect());
        dialog.controls.erase(pictureEntry);
        window = std::make_unique<TemplateDialog>(dialog, nullptr, lampLabel);
        window->setObjectName(QString::fromLatin1(name)); // found by name in Qt's painting log

        auto* diagram = new QLabel(window.get());
        diagram->setGeometry(pictureRect);
        const qreal ratio = window->devicePixelRatioF();
        // Sized in device pixels but painted in logical ones: a 400 x 200 label at ratio 2 gets an
        // 800 x 400 pixmap.
        QPixmap rendered(pictureRect.size() * ratio);
        rendered.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined until filled.
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        QSvgRenderer(picture).render(&painter, QRectF(QPointF(), pictureRect.size()));
        painter.end();
        diagram->setPixmap(rendered);
        // A child made last is stacked above its siblings, so the diagram would cover the
        // controls.
        diagram->lower();
    }

    void tick(double nowMs, const std::array<std::array<QPixmap, 2>, 3>& lamps)
    {
        const emu::AnalogRecord record = model.read(nowMs, rows, true);
        const auto readouts = analogReadouts();
        for (std::size_t i = 0; i < readouts.size(); ++i) {
            const AnalogReadout& readout = readouts[i];
            // The cast keeps the division in floating point: raw 250 of 1000 with a full scale of
            // 5 gives 1.25.
            const float value =
                readout.fullScale * (static_cast<float>(record[readout.recordIndex]) / readout.rawFullScale);
            window->control<QLabel>(StatusDisplay::kReadoutLabels[i])
                ->setText(
                    QString::asprintf("%.*f %s", readout.decimals, static_cast<double>(value), readout.unit));
        }
        window->control<QLabel>(bandText)->setText(QString::number(record[kSynthRecordValue] & 0xFF));
        // The band is the low byte and the status sits above it: 0x0305 shows band 5 and status 3,
        // lighting the red lamp. Status 2 matches no lamp.
        const int status = record[kSynthRecordValue] >> 8;
        for (std::size_t lamp = 0; lamp < 3; ++lamp)
            window->control<QLabel>(kLamps[lamp])->setPixmap(lamps[lamp][status == kStatusForLamp[lamp]]);
    }

    int bandText;
    emu::AnalogModel model;
    emu::wire::Rows rows{};
    std::unique_ptr<TemplateDialog> window;
};

DialogTemplate mainWindowTemplate()
{
    return {102,
            "Morvane Controls",
            146,
            93,
            true,
            true,
            true,
            {
                {1, ControlKind::DefaultPushButton, "Exit", 89, 7, 50, 16},
                {1075, ControlKind::PushButton, "Launch Rx Controls", 25, 38, 93, 14},
                {1076, ControlKind::PushButton, "Launch Tx Controls", 26, 57, 93, 14},
            }};
}

} // namespace

// Members initialise in declaration order, so main must precede lamps, which reads its pixel
// ratio.
struct BarePanels::Windows {
    TemplateDialog main{mainWindowTemplate()};
    BarePanel rx{rxPanelTemplate(), "RxCtrlDlg", rx_id::kBandText, QString::fromLatin1(res::kRxChainPicture),
                 0};
    BarePanel tx{txPanelTemplate(), "TxCtrlDlg", tx_id::kBandText, QString::fromLatin1(res::kTxChainPicture),
                 1};
    std::array<std::array<QPixmap, 2>, 3> lamps = lampPictures(main.devicePixelRatioF());
};

BarePanels::BarePanels() : m_windows(std::make_unique<Windows>()) {}

// Defaulted here because unique_ptr needs the complete Windows type to delete it.
BarePanels::~BarePanels() = default;

void BarePanels::show()
{
    m_windows->main.show();
    m_windows->rx.window->show();
    m_windows->tx.window->show();
}

void BarePanels::tick(double nowMs)
{
    m_windows->rx.tick(nowMs, m_windows->lamps);
    m_windows->tx.tick(nowMs, m_windows->lamps);
}

} // namespace pelmora::bench
