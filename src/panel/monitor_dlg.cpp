// SPDX-License-Identifier: MIT
#include "monitor_dlg.h"

#include "ui/dialog_units.h"

#include <QProgressBar>

#include <iterator>

namespace pelmora {

namespace {

// Shows analog values as vertical progress bars, laid out from one table that gives each bar its
// caption, place and starting value. The table index ties everything together: it gives the
// control id and picks the value in the record, so reordering the rows changes which value a bar
// shows.
struct Bar {
    const char* label;
    int x, y, w, h;
    int initial;
};

// In record order.
constexpr Bar kBars[MonitorDlg::kBarCount] = {
    {"RSSI", 27, 84, 24, 94, 75},    {"Temperature", 69, 84, 24, 94, 20}, {"5 V", 117, 50, 15, 49, 85},
    {"4 V", 143, 50, 15, 49, 90},    {"3.3 V", 168, 50, 15, 49, 92},      {"2.7 V", 116, 129, 16, 50, 97},
    {"1.2 V", 143, 129, 16, 50, 99},
};

int barId(std::size_t bar)
{
    return MonitorDlg::kFirstBar + static_cast<int>(bar);
}

DialogTemplate monitorTemplate()
{
    DialogTemplate dialog{133, "Monitor", 208, 198, false, true, true, {}};
    dialog.name = QStringLiteral("monitor");
    dialog.controls.push_back(
        {TemplateDialog::kCommandOk, ControlKind::DefaultPushButton, "Close", 151, 7, 50, 14});
    for (std::size_t i = 0; i < std::size(kBars); ++i) {
        const Bar& bar = kBars[i];
        // The caption is 24 units wider than the bar and starts 12 to its left, so both share a
        // centre: for RSSI, 15 + 48 / 2 = 39 and 27 + 24 / 2 = 39.
        dialog.controls.push_back({-1, ControlKind::StaticText, bar.label, bar.x - 12, bar.y - 11, bar.w + 24,
                                   8, ControlFlag::AlignCenter});
        ControlSpec entry{barId(i), ControlKind::VerticalProgressBar, "", bar.x, bar.y, bar.w, bar.h};
        entry.label = bar.label;
        dialog.controls.push_back(entry);
    }
    return dialog;
}

} // namespace

MonitorDlg::MonitorDlg(QWidget* owner) : TemplateDialog(monitorTemplate(), owner)
{
    move(dialogUnitsToPixelsX(40), dialogUnitsToPixelsY(40)); // the window's place, in dialog units
    // These values stand until the first record arrives.
    for (std::size_t i = 0; i < std::size(kBars); ++i)
        control<QProgressBar>(barId(i))->setValue(kBars[i].initial);
}

// The division drops the fraction: 128 gives 12800 / 255, shown as 50, and only 255 reaches 100.
void MonitorDlg::ADValuesRcvd(const ADRecord& record)
{
    // Bar i shows value i: its low byte scaled from 0..255 to 0..100.
    for (std::size_t i = 0; i < std::size(kBars); ++i)
        control<QProgressBar>(barId(i))->setValue((record[i] & 0xFF) * 100 / 255);
}

} // namespace pelmora
