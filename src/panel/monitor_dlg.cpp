// SPDX-License-Identifier: MIT
#include "monitor_dlg.h"

#include "ui/dialog_units.h"

#include <QProgressBar>

#include <iterator>

namespace pelmora {

namespace {

struct Bar {
    int id;
    const char* label;
    int x, y, w, h;
    int initial;
};

constexpr Bar kBars[] = {
    {1078, "RSSI", 27, 84, 24, 94, 75},    {1079, "Temperature", 69, 84, 24, 94, 20},
    {1080, "5 V", 117, 50, 15, 49, 85},    {1081, "4 V", 143, 50, 15, 49, 90},
    {1082, "3.3 V", 168, 50, 15, 49, 92},  {1083, "2.7 V", 116, 129, 16, 50, 97},
    {1084, "1.2 V", 143, 129, 16, 50, 99},
};

DialogTemplate monitorTemplate()
{
    DialogTemplate dialog{133, "Monitor", 208, 198, false, true, true, {}};
    dialog.name = QStringLiteral("monitor");
    dialog.controls.push_back(
        {TemplateDialog::kCommandOk, ControlKind::DefaultPushButton, "Close", 151, 7, 50, 14});
    for (const Bar& bar : kBars) {
        dialog.controls.push_back({-1, ControlKind::StaticText, bar.label, bar.x - 12, bar.y - 11, bar.w + 24,
                                   8, ControlFlag::AlignCenter});
        ControlSpec entry{bar.id, ControlKind::VerticalProgressBar, "", bar.x, bar.y, bar.w, bar.h};
        entry.label = bar.label;
        dialog.controls.push_back(entry);
    }
    return dialog;
}

} // namespace

MonitorDlg::MonitorDlg(QWidget* owner) : TemplateDialog(monitorTemplate(), owner)
{
    move(dialogUnitsToPixelsX(40), dialogUnitsToPixelsY(40)); // the window's place, in dialog units
    for (const Bar& bar : kBars)
        control<QProgressBar>(bar.id)->setValue(bar.initial);
}

void MonitorDlg::ADValuesRcvd(const ADRecord& record)
{
    // Bar i shows value i: its low byte scaled from 0..255 to 0..100.
    for (std::size_t i = 0; i < std::size(kBars); ++i)
        control<QProgressBar>(kBars[i].id)->setValue((record[i] & 0xFF) * 100 / 255);
}

} // namespace pelmora
