// SPDX-License-Identifier: MIT
#include "panel/monitor_dlg.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace pelmora {
namespace {

// Gives records straight to the monitor dialog and reads its progress bars back by control id.
// bars() returns their positions in id order, so a test compares the whole dialog with one list.
std::vector<int> bars(const MonitorDlg& monitor)
{
    std::vector<int> positions;
    for (int id = MonitorDlg::kFirstBar; id < MonitorDlg::kFirstBar + MonitorDlg::kBarCount; ++id)
        positions.push_back(monitor.control<QProgressBar>(id)->value());
    return positions;
}

TEST(MonitorDlg, BarsStartAtTheirInitialPositions)
{
    const MonitorDlg monitor(nullptr);
    EXPECT_EQ(monitor.windowTitle(), "Monitor");
    EXPECT_EQ(bars(monitor), (std::vector<int>{75, 20, 85, 90, 92, 97, 99}));
    EXPECT_FALSE(monitor.isVisible());
}

TEST(MonitorDlg, EachBarShowsTheLowByteOfItsValueOutOf255)
{
    MonitorDlg monitor(nullptr);
    // A position is the low byte times 100 / 255, rounded down: 0x0180 keeps 0x80 = 128 and gives
    // 50, and 0xFE gives 99, not 100.
    monitor.ADValuesRcvd({0x0000, 0x0033, 0x0180, 0x00FF, 0xFFFF, 0x0001, 0x00FE, 1, 2, 3, 4});
    EXPECT_EQ(bars(monitor), (std::vector<int>{0, 20, 50, 100, 100, 0, 99}));

    // Values 7 to 10 drive nothing.
    monitor.ADValuesRcvd({0x0000, 0x0033, 0x0180, 0x00FF, 0xFFFF, 0x0001, 0x00FE, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(bars(monitor), (std::vector<int>{0, 20, 50, 100, 100, 0, 99}));
}

TEST(MonitorDlg, CloseHidesTheWindowWhichKeepsFollowingRecords)
{
    MonitorDlg monitor(nullptr);
    monitor.show();
    auto* close = monitor.control<QPushButton>(TemplateDialog::kCommandOk);
    EXPECT_EQ(close->text(), "Close");
    close->click();
    EXPECT_FALSE(monitor.isVisible());
    // Sent while the window is hidden; the values not listed are zero, and 128 moves the first bar
    // to 50.
    monitor.ADValuesRcvd({128});
    EXPECT_EQ(bars(monitor)[0], 50);
    monitor.show();
    EXPECT_TRUE(monitor.isVisible());
}

} // namespace
} // namespace pelmora
