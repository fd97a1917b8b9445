// SPDX-License-Identifier: MIT
#include "panel_bench.h"
#include "ui/trackbar.h"
#include "widgets/led.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;

// The transmitter's fifteen rows, 0 to 14, in normal operation. The channel sits in rows 10 and
// 11: the lowest bit of row 10 is the top bit of the code, the high nibble of row 11 holds the
// other four, and bits 3 to 1 hold the band. So f0 2b is code 2 with band 5, and f0 01 is code 0
// with band 0.
constexpr const char* kNormal = "00 00 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 70";

// What one send leaves in the log: the whole image, then the automatic band setting, 1 in Normal
// mode and 0 under Override.
Lines rowsAnd(const std::string& rows, int autoBand)
{
    return {"rows " + rows, "auto " + std::to_string(autoBand)};
}

// Shortens access to the transmitter's panel on a bench that also has a receiver.
class TxPanel : public ::testing::Test {
protected:
    TxCtrlDlg& panel() { return b.tx(); }
    QComboBox* list(int id) { return panel().control<QComboBox>(id); }
    bool checked(int id) { return panel().control<QAbstractButton>(id)->isChecked(); }
    // Only the transmitter's traffic. Reading it also empties it, which is why tests call it and
    // drop the result before the action they want to look at.
    Lines writes() { return b.writes(eCT_TX); }

    PanelBench b;
};

TEST_F(TxPanel, TheFirstRefreshReadsShowsAndSendsTheRowsBack)
{
    // Passing false leaves the first refresh pending, so the test can see that building the panel
    // sends nothing by itself.
    PanelBench fresh(false);
    EXPECT_TRUE(fresh.writes().empty());
    // The refresh waits in the event loop; running the loop once carries it out.
    QApplication::processEvents();
    // A refresh reads first and then sends the same rows back, so a chip in its normal state ends
    // up unchanged.
    EXPECT_EQ(fresh.writes(eCT_TX),
              (Lines{"read rows", "read dirty", "get auto", std::string("rows ") + kNormal, "auto 1"}));
    EXPECT_TRUE(fresh.tx().control<QPushButton>(panel_id::kSave)->isEnabled());
    EXPECT_TRUE(fresh.tx().control<QPushButton>(panel_id::kReload)->isEnabled());
    EXPECT_TRUE(fresh.tx().control<QRadioButton>(tx_id::kPowerOn)->isChecked());
    EXPECT_TRUE(fresh.tx().control<QRadioButton>(tx_id::kNormal)->isChecked());
    EXPECT_EQ(fresh.tx().control<QComboBox>(panel_id::kSynthFreqList)->currentText(), "61.02 GHz");
}

// One user action and the image it must produce. The action gets the bench to drive the controls
// and the panel to drive them on.
struct ControlCase {
    std::string name;
    std::function<void(PanelBench&, TxCtrlDlg&)> act;
    Lines sent; // from the last action on
};

class TxControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(TxControls, SendTheImageTheirTableSays)
{
    // A fresh bench for each case, so each image differs from the normal rows only by what the
    // case itself did.
    PanelBench b;
    GetParam().act(b, b.tx());
    const Lines all = b.writes(eCT_TX);
    const Lines& sent = GetParam().sent;
    // Must be fatal: the subtraction below would step before the beginning if fewer lines had been
    // sent.
    ASSERT_GE(all.size(), sent.size());
    // Only the tail is compared, so a case may click its way to a state first without listing
    // those sends.
    EXPECT_EQ(Lines(all.end() - static_cast<long>(sent.size()), all.end()), sent);
}

// Each image is the normal one with the control's own bits changed. IF filter Q is bits 5 to 3 of
// row 1: entry 4 gives 38, code 7. IF attenuation is the high nibble of row 7: entry 10 gives af.
// Their trackbars run backwards, so attenuation position 0 means entry 15 and gives ff. FM is one
// bit in row 5, f4 to f6. Power off sets fifteen bits: eight in row 0, two in row 1, four in row
// 13 and one in row 14.
INSTANTIATE_TEST_SUITE_P(
    Table, TxControls,
    ::testing::Values(
        ControlCase{"ifFilterQList",
                    [](PanelBench& b, TxCtrlDlg& p) { b.choose(p, tx_id::kIfFilterQList, 4); },
                    rowsAnd("00 38 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 70", 1)},
        ControlCase{"ifFilterQTrackbar",
                    [](PanelBench& b, TxCtrlDlg& p) { b.release(p, tx_id::kIfFilterQTrackbar, 2); },
                    rowsAnd("00 20 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 70", 1)},
        ControlCase{"ifAttenList", [](PanelBench& b, TxCtrlDlg& p) { b.choose(p, tx_id::kIfAttenList, 10); },
                    rowsAnd("00 00 f0 1f fe f4 ff af 3f 88 f0 01 ef 80 70", 1)},
        ControlCase{"ifAttenTrackbar",
                    [](PanelBench& b, TxCtrlDlg& p) { b.release(p, tx_id::kIfAttenTrackbar, 0); },
                    rowsAnd("00 00 f0 1f fe f4 ff ff 3f 88 f0 01 ef 80 70", 1)},
        ControlCase{"fmOn", [](PanelBench& b, TxCtrlDlg& p) { b.click(p, tx_id::kFmOn); },
                    rowsAnd("00 00 f0 1f fe f6 ff 0f 3f 88 f0 01 ef 80 70", 1)},
        ControlCase{"fmOffAfterOn",
                    [](PanelBench& b, TxCtrlDlg& p) {
                        b.click(p, tx_id::kFmOn);
                        // Switching back has to clear the one bit that FM set, which restores the
                        // normal image exactly.
                        b.click(p, tx_id::kFmOff);
                    },
                    rowsAnd(kNormal, 1)},
        ControlCase{"powerOff", [](PanelBench& b, TxCtrlDlg& p) { b.click(p, tx_id::kPowerOff); },
                    rowsAnd("ff c0 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 8f f0", 1)},
        // Clicking "Off" when it is already checked sends the image again.
        ControlCase{"powerOffAgain",
                    [](PanelBench& b, TxCtrlDlg& p) {
                        // The first click does the switching; its send is dropped so that only the
                        // repeated click can supply the expected lines.
                        b.click(p, tx_id::kPowerOff);
                        (void)b.writes();
                        b.click(p, tx_id::kPowerOff);
                    },
                    rowsAnd("ff c0 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 8f f0", 1)},
        // In Normal mode a channel goes out twice: after the band, then once more.
        ControlCase{"synthFreqNormal",
                    [](PanelBench& b, TxCtrlDlg& p) { b.choose(p, panel_id::kSynthFreqList, 2); },
                    {"rows 00 00 f0 1f fe f4 ff 0f 3f 88 f0 2b ef 80 70", "auto 1",
                     "rows 00 00 f0 1f fe f4 ff 0f 3f 88 f0 2b ef 80 70", "auto 1"}},
        ControlCase{"synthFreqOverride",
                    [](PanelBench& b, TxCtrlDlg& p) {
                        // Under Override the band no longer follows the channel. The next step
                        // picks band 6, and the channel chosen afterwards must leave it alone: row
                        // 11 becomes 2d, code 2 with band 6, where Normal mode gives 2b with band
                        // 5.
                        b.click(p, panel_id::kOverride);
                        b.choose(p, tx_id::kSynthBandList, 6);
                        (void)b.writes();
                        b.choose(p, panel_id::kSynthFreqList, 2);
                    },
                    rowsAnd("00 00 f0 1f fe f4 ff 0f 3f 88 f0 2d ef 80 70", 0)},
        ControlCase{"synthFreqTrackbar",
                    [](PanelBench& b, TxCtrlDlg& p) {
                        b.click(p, panel_id::kOverride);
                        (void)b.writes();
                        // Position 0 is code 16, which needs the fifth code bit: row 10 goes from
                        // f0 to f1 while the high nibble of row 11 stays 0.
                        b.release(p, tx_id::kSynthFreqTrackbar, 0);
                    },
                    rowsAnd("00 00 f0 1f fe f4 ff 0f 3f 88 f1 01 ef 80 70", 0)},
        ControlCase{"synthBandTrackbar",
                    [](PanelBench& b, TxCtrlDlg& p) {
                        b.click(p, panel_id::kOverride);
                        // Band 7 fills bits 3 to 1 of row 11, so 01 becomes 0f and the code bits
                        // above stay 0.
                        b.release(p, tx_id::kSynthBandTrackbar, 7);
                    },
                    rowsAnd("00 00 f0 1f fe f4 ff 0f 3f 88 f0 0f ef 80 70", 0)}),
    CaseName{});

TEST_F(TxPanel, PowerShowsOnOnlyWhenAllFifteenBitsAreClear)
{
    // Row 14 goes from 70 to f0, a single bit more than normal, and that is enough for the panel
    // to show Off.
    b.loadChip(eCT_TX, "00 00 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 f0"); // powerDown14 alone
    b.refresh(eCT_TX);
    EXPECT_TRUE(checked(tx_id::kPowerOff));
    EXPECT_FALSE(checked(tx_id::kPowerOn));
    b.click(panel(), tx_id::kPowerOn);
    // Clicking On clears the power bits and leaves the other rows as they were read.
    EXPECT_EQ(writes(), rowsAnd(kNormal, 1));
    EXPECT_TRUE(panel().widget(tx_id::kPowerAuto)->isHidden());
}

TEST_F(TxPanel, AnIfFilterQCodeWithoutAnEntryIsReportedKeptAndSentBackUnchanged)
{
    // Puts the list on a known entry first, so the test can tell a kept choice from a reset one.
    b.choose(panel(), tx_id::kIfFilterQList, 3);
    const std::string rows = "00 30 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 70"; // code 6
    b.loadChip(eCT_TX, rows);
    b.click(panel(), panel_id::kRefresh);
    EXPECT_EQ(b.prompter.asked(),
              (std::vector<AskedPrompt>{{"Invalid IF Filter Q value encountered", PromptButtons::Ok}}));
    // The list has nothing to show for code 6 and stays on the earlier choice. It therefore no
    // longer mirrors the image, which still holds code 6.
    EXPECT_EQ(list(tx_id::kIfFilterQList)->currentText(), "1.1 GHz");
    EXPECT_EQ(writes(), (Lines{"read rows", "read dirty", "get auto", "rows " + rows, "auto 1"}));
}

TEST_F(TxPanel, NormalOpConstantsAnsweredYesAreSentAndShown)
{
    // Moves two controls away from normal, so that both the image and the display have something
    // to restore.
    b.click(panel(), tx_id::kPowerOff);
    b.choose(panel(), tx_id::kIfFilterQList, 2);
    (void)writes();
    // Scripts one refusal, which the first click uses up. The second click has no scripted answer
    // and goes through as a yes.
    b.prompter.script(PromptAnswer::No);
    b.click(panel(), panel_id::kNormalOpConstants);
    EXPECT_TRUE(writes().empty());
    b.click(panel(), panel_id::kNormalOpConstants);
    EXPECT_EQ(writes(), rowsAnd(kNormal, 1));
    EXPECT_TRUE(checked(tx_id::kPowerOn));
    // The display must follow the image that was sent, not just the chip: entry 0 is back in the
    // list.
    EXPECT_EQ(list(tx_id::kIfFilterQList)->currentText(), "800 MHz");
}

TEST_F(TxPanel, AReadBackCodeChoosesItsPlanByCodeAloneOrChangesNothing)
{
    b.click(panel(), panel_id::kPlan500MHz); // "57.0 GHz" chosen before
    b.choose(panel(), panel_id::kSynthFreqList, 0);
    const std::string head = "00 00 f0 1f fe f4 ff 0f 3f 88 ";
    // Code 1 with band 0 is also what the 500 MHz plan's first channel is sent as. The panel still
    // goes to the 540 MHz plan, so neither the band nor the plan chosen before has a say.
    b.loadChip(eCT_TX, head + "f0 11 ef 80 70"); // code 1, band 0
    b.refresh(eCT_TX);
    EXPECT_TRUE(checked(panel_id::kPlan540MHz));
    EXPECT_EQ(list(panel_id::kSynthFreqList)->currentText(), "61.56 GHz");

    b.loadChip(eCT_TX, head + "f0 c1 ef 80 70"); // code 12
    b.refresh(eCT_TX);
    EXPECT_TRUE(checked(panel_id::kPlan500MHz));
    EXPECT_EQ(list(panel_id::kSynthFreqList)->currentText(), "62.5 GHz");

    // Kept for comparison: a code outside the plans must leave the trackbar alone as well as the
    // plan and the list.
    const int position = panel().control<Trackbar>(tx_id::kSynthFreqTrackbar)->value();
    b.loadChip(eCT_TX, head + "f1 91 ef 80 70"); // code 25: no plan
    // Clicks the button instead of using the bench's refresh, because the lines sent are examined
    // at the end.
    b.click(panel(), panel_id::kRefresh);
    EXPECT_TRUE(checked(panel_id::kPlan500MHz));
    EXPECT_EQ(list(panel_id::kSynthFreqList)->currentText(), "62.5 GHz");
    EXPECT_EQ(panel().control<Trackbar>(tx_id::kSynthFreqTrackbar)->value(), position);
    // Entry 3 follows the three reads. It carries f1 91, code 25, so the unknown code goes back as
    // read and is not replaced by the 62.5 GHz still on display.
    EXPECT_EQ(writes().at(3), "rows " + head + "f1 91 ef 80 70");
}

TEST_F(TxPanel, EscapeOrTheCloseBoxOnlyHidesThePanelAndLaunchBringsItBackUnchanged)
{
    // Off differs from the starting state, so a panel rebuilt or refreshed on launch would be
    // noticed.
    b.click(panel(), tx_id::kPowerOff);
    (void)writes();
    const std::function<void()> hideWays[] = {
        [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Delivered synchronously, so the panel has dealt with the key before its visibility
            // is checked.
            QApplication::sendEvent(&panel(), &escape);
        },
        [&] { panel().close(); }, // the caption's close box
    };
    for (const auto& hide : hideWays) {
        hide();
        EXPECT_FALSE(panel().isVisible());
        // The panel is reopened through the main dialog's button, the way a user would do it. This
        // also makes it visible again for the next way of hiding.
        b.dlg->control<QPushButton>(CPelmoraDlg::kLaunchTx)->click();
        EXPECT_TRUE(panel().isVisible());
        EXPECT_TRUE(checked(tx_id::kPowerOff));
        EXPECT_TRUE(writes().empty());
    }
}

// A position is the last index minus the list index. With five filter entries, index 0 sits at 4
// and index 4 at 0; with sixteen attenuation entries, index 0 sits at 15 and position 0 selects
// the last one, 20.0 dB.
TEST_F(TxPanel, TrackbarsOfIfFilterQAndIfAttenRunAgainstTheirLists)
{
    const auto position = [&](int trackbar) { return panel().control<Trackbar>(trackbar)->value(); };
    EXPECT_EQ(position(tx_id::kIfFilterQTrackbar), 4); // "800 MHz", index 0
    EXPECT_EQ(position(tx_id::kIfAttenTrackbar), 15);
    b.choose(panel(), tx_id::kIfFilterQList, 4); // "1.2 GHz"
    EXPECT_EQ(position(tx_id::kIfFilterQTrackbar), 0);
    b.release(panel(), tx_id::kIfAttenTrackbar, 0);
    EXPECT_EQ(list(tx_id::kIfAttenList)->currentText(), "20.0 dB");
}

TEST_F(TxPanel, StatusShowsTheTransmittersBandTextAndLamps)
{
    ADRecord record{};
    // Eighths of a degree: 200 / 8 = 25.
    record[2] = 200;
    record[8] = 146;
    record[9] = 0x0203; // status 2: no lamp
    // Hands the record straight to the panel, so no polling or timing is involved.
    panel().ADValuesRcvd(record);
    const auto text = [&](int id) { return panel().control<QLabel>(id)->text().toStdString(); };
    EXPECT_EQ(text(panel_id::kBoardTemperature), "25 C");
    EXPECT_EQ(text(panel_id::kPower1V5), "1.50 V");
    EXPECT_EQ(text(tx_id::kBandText), "3");
    // Status 2 belongs to none of the three lamps, so all of them have to be off, not just the
    // Lock lamp.
    for (int id : {panel_id::kSynthHighLamp, panel_id::kSynthLockLamp, panel_id::kSynthLowLamp})
        EXPECT_EQ(panel().control<CLed>(id)->mode(), LedMode::Disabled) << id;
    // Status 1 in the high byte, band 5 in the low one. The same record is sent again, so only the
    // synthesizer word differs.
    record[9] = 0x0105;
    panel().ADValuesRcvd(record);
    EXPECT_EQ(text(tx_id::kBandText), "5");
    EXPECT_EQ(panel().control<CLed>(panel_id::kSynthLockLamp)->mode(), LedMode::On);
}

TEST_F(TxPanel, HiddenControlsStayAsTheDialogDefinesThem)
{
    for (int id : {tx_id::kAdvancedVideo, tx_id::kStatistics}) {
        // isHidden tells that the control itself was hidden; a visibility check would also fail
        // merely because the panel around it is not shown.
        EXPECT_TRUE(panel().widget(id)->isHidden()) << id;
        EXPECT_FALSE(panel().widget(id)->isEnabled()) << id;
    }
}

} // namespace
} // namespace pelmora::test
