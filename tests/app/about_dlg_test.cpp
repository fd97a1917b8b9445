// SPDX-License-Identifier: MIT
#include "app/about_dlg.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(AboutDlg, SerialLinesShowTheSerialsDigitsInDecimalAndHex)
{
    // Letters are skipped and the digits read as one decimal number, so a serial that is empty or
    // has no digits gives 0. The hex form is padded to eight digits.
    const struct {
        const char* serial;
        const char* line;
    } cases[] = {
        {"RX10231", "10231 (0x000027F7)"},
        {"", "0 (0x00000000)"},
        {"ABCDEFGH", "0 (0x00000000)"},
        {"99999999", "99999999 (0x05F5E0FF)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialNumberLine(QString::fromLatin1(c.serial)), QString::fromLatin1(c.line)) << c.serial;
}

TEST(AboutDlg, ShowsTheVersionAndBothSerials)
{
    // The transmitter's serial is left empty on purpose: its line must show a zero, not stay blank
    // or repeat the receiver's.
    CAboutDlg about("Pelmora Version 1.92.0.0", "RX10231", "", nullptr);
    EXPECT_EQ(about.windowTitle(), "About Pelmora");
    EXPECT_EQ(about.control<QLabel>(CAboutDlg::kVersionLine)->text(), "Pelmora Version 1.92.0.0");
    EXPECT_EQ(about.control<QLabel>(CAboutDlg::kRxSerialLine)->text(), "10231 (0x000027F7)");
    EXPECT_EQ(about.control<QLabel>(CAboutDlg::kTxSerialLine)->text(), "0 (0x00000000)");
}

} // namespace
} // namespace pelmora
