// SPDX-License-Identifier: MIT
#include "panel_bench.h"
#include "ui/trackbar.h"
#include "widgets/led.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;

// Rows 0 to 14 as the bench's receiver holds them at the start, in hex. The expected images below
// are this text with the changed field's bits replaced, so compare them with it byte by byte. Row
// 15 is not part of a send.
constexpr const char* kNormal = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75";

// gtest builds a new fixture for each test, so each one starts with its own bench and nothing
// carries over.
class RxPanel : public ::testing::Test {
protected:
    RxCtrlDlg& panel() { return b.rx(); }
    QComboBox* list(int id) { return panel().control<QComboBox>(id); }
    int position(int trackbar) { return panel().control<Trackbar>(trackbar)->value(); }
    // Goes through the common base class, so it serves check boxes and radio buttons alike.
    bool checked(int id) { return panel().control<QAbstractButton>(id)->isChecked(); }
    // Only the receiver's lines, and only those since the last call. Some tests call it just to
    // drop what their preparation sent.
    Lines writes() { return b.writes(eCT_RX); }

    // Starts with the first Refresh done and the wire empty; only PanelBench(false) stops before
    // that.
    PanelBench b;
};

TEST_F(RxPanel, TheFirstRefreshReadsShowsAndSendsTheRowsBack)
{
    // This bench has not run its event loop yet, so the posted Refresh is still waiting and the
    // panel can be seen in its state before any read.
    PanelBench fresh(false);
    EXPECT_TRUE(fresh.writes().empty());
    EXPECT_FALSE(fresh.rx().control<QPushButton>(panel_id::kSave)->isEnabled());
    QApplication::processEvents(); // the Refresh posted at start-up
    // Three reads and then a commit: a refresh ends by sending the image just read, with its flag.
    // The rows must therefore come back unchanged.
    EXPECT_EQ(fresh.writes(eCT_RX),
              (Lines{"read rows", "read dirty", "get auto", std::string("rows ") + kNormal, "auto 1"}));
    EXPECT_TRUE(fresh.rx().control<QPushButton>(panel_id::kSave)->isEnabled());
    EXPECT_TRUE(fresh.rx().control<QPushButton>(panel_id::kReload)->isEnabled());
    // Code 0 is the 802.11aj plan's second channel.
    EXPECT_TRUE(fresh.rx().control<QRadioButton>(panel_id::kPlan11aj)->isChecked());
    EXPECT_EQ(fresh.rx().control<QComboBox>(panel_id::kSynthFreqList)->currentText(), "61.02 GHz");
    EXPECT_TRUE(fresh.rx().control<QRadioButton>(rx_id::kNormal)->isChecked());
    // The flag was read as 1, so the band follows the channel and its list is locked.
    EXPECT_FALSE(fresh.rx().control<QComboBox>(rx_id::kSynthBandList)->isEnabled());
}

TEST_F(RxPanel, ASendIsOneWholeReportOfTheFifteenRows)
{
    b.click(panel(), rx_id::kAm); // "AM"
    const auto wire = b.bench->takeWrites();
    ASSERT_EQ(wire.size(), 2U);
    // 33 bytes: three in front, where 02 01 is the code that sends rows, then the fifteen rows,
    // then zeros to the full length. AM is the 02 in row 2.
    EXPECT_EQ(wire[0], hexBytes("00 02 01 00 00 02 03 9e 0f c7 90 e0 00 f0 01 5f 80 75"
                                " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    // Only the start of the flag's report is compared: 02 0b sends the flag and 01 is its value,
    // automatic band on.
    EXPECT_EQ((std::vector<std::uint8_t>(wire[1].begin(), wire[1].begin() + 4)), hexBytes("00 02 0b 01"));
}

// One row of the table: what is done to the panel and the lines its last action must send. The
// preparing steps may send lines too; they need not be listed.
struct ControlCase {
    std::string name;
    std::function<void(PanelBench&, RxCtrlDlg&)> act;
    Lines sent; // from the last action on
};

class RxControls : public ::testing::TestWithParam<ControlCase> {};

// Each control writes its table's code into its field, and the whole image goes out.
TEST_P(RxControls, SendTheImageTheirTableSays)
{
    PanelBench b;
    GetParam().act(b, b.rx());
    const Lines all = b.writes(eCT_RX);
    const Lines& sent = GetParam().sent;
    // Fatal, since the iterator below would otherwise be moved to before the first line.
    ASSERT_GE(all.size(), sent.size());
    // Compares the tail only. A case whose last action might send nothing has to drop the earlier
    // lines itself, or an earlier commit would be taken for it.
    EXPECT_EQ(Lines(all.end() - static_cast<long>(sent.size()), all.end()), sent);
}

// The two lines of one commit, in the order the panel sends them: the rows, then the band flag.
Lines rowsAnd(const char* rows, int autoBand)
{
    return {std::string("rows ") + rows, "auto " + std::to_string(autoBand)};
}

// Each expected image is kNormal with one field changed. For ifAttenTrackbar the release is at 12;
// the trackbar runs against its list of sixteen, so the entry is 15 - 12 = 3, and 3 goes into the
// upper half of row 5: 0f becomes 3f. For ifFilterQTrackbar, position 1 of 0 to 4 is entry 3,
// whose code 5 turns row 8 from e0 into e5.
INSTANTIATE_TEST_SUITE_P(
    Table, RxControls,
    ::testing::Values(
        // IF Filter Q 1.2 GHz is code 7; its trackbar runs against the list.
        ControlCase{"ifFilterQList",
                    [](PanelBench& b, RxCtrlDlg& p) { b.choose(p, rx_id::kIfFilterQList, 4); },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e7 00 f0 01 5f 80 75", 1)},
        ControlCase{"ifFilterQTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) { b.release(p, rx_id::kIfFilterQTrackbar, 1); },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e5 00 f0 01 5f 80 75", 1)},
        ControlCase{"ifAttenList", [](PanelBench& b, RxCtrlDlg& p) { b.choose(p, rx_id::kIfAttenList, 15); },
                    rowsAnd("00 00 00 03 9e ff c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"ifAttenTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) { b.release(p, rx_id::kIfAttenTrackbar, 12); },
                    rowsAnd("00 00 00 03 9e 3f c7 90 e0 00 f0 01 5f 80 75", 1)},
        // 18 dB is stage codes 1 and 2: row 1 bits 3..0 = 0110.
        ControlCase{"bbAtten18dB", [](PanelBench& b, RxCtrlDlg& p) { b.choose(p, rx_id::kBbAttenList, 3); },
                    rowsAnd("00 06 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"bbAttenTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) { b.release(p, rx_id::kBbAttenTrackbar, 6); },
                    rowsAnd("00 0f 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        // 3 dB is code 6: row 2 bits 7..5 = 110.
        ControlCase{"iAttenFine3dB",
                    [](PanelBench& b, RxCtrlDlg& p) { b.choose(p, rx_id::kIAttenFineList, 3); },
                    rowsAnd("00 00 c0 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"qAttenFineTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) { b.release(p, rx_id::kQAttenFineTrackbar, 1); },
                    rowsAnd("00 00 10 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"bbFilterHi300MHz",
                    [](PanelBench& b, RxCtrlDlg& p) { b.choose(p, rx_id::kBbFilterHiList, 2); },
                    rowsAnd("00 00 00 43 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"bbFilterLoTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) { b.release(p, rx_id::kBbFilterLoTrackbar, 2); },
                    rowsAnd("00 00 00 13 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"am", [](PanelBench& b, RxCtrlDlg& p) { b.click(p, rx_id::kAm); },
                    rowsAnd("00 00 02 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"amAgainSendsTheSameImage",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        b.click(p, rx_id::kAm);
                        (void)b.writes();
                        // The first commit has been dropped, so the lines compared can come only
                        // from this second click. Without that the case would pass even if a
                        // repeated click sent nothing.
                        b.click(p, rx_id::kAm);
                    },
                    rowsAnd("00 00 02 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"iChannelAfterAm",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        b.click(p, rx_id::kAm);
                        b.click(p, rx_id::kIChannel);
                    },
                    rowsAnd(kNormal, 1)},
        ControlCase{"fm", [](PanelBench& b, RxCtrlDlg& p) { b.click(p, rx_id::kFm); },
                    rowsAnd("00 00 00 03 9e 0f c7 92 e0 00 f0 01 5f 80 75", 1)},
        ControlCase{"short", [](PanelBench& b, RxCtrlDlg& p) { b.click(p, rx_id::kBbShort); },
                    rowsAnd("00 00 01 03 9e 0f c7 90 e0 00 f0 01 5f 80 75", 1)},
        // All seventeen power-down bits, nothing else.
        ControlCase{"rxPowerOff", [](PanelBench& b, RxCtrlDlg& p) { b.click(p, rx_id::kRxPower); },
                    rowsAnd("ff f0 00 03 9e 0f c7 91 e0 00 f0 01 5f 8f 75", 1)},
        // Normal: 60.48 GHz is code 31 with band 4.
        ControlCase{"synthFreqNormal",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        // The plan comes first, because the index below counts within the plan's
                        // list. The code's top bit is bit 0 of row 10, its other four are the
                        // upper half of row 11, and the band is bits 3 to 1 of row 11. Code 31
                        // with band 4 thus gives f1 f9.
                        b.click(p, panel_id::kPlanWiGig);
                        b.choose(p, panel_id::kSynthFreqList, 1);
                    },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e0 00 f1 f9 5f 80 75", 1)},
        // Override: the band stays as chosen.
        ControlCase{"synthFreqOverride",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        // Override has to come first: the band list is locked while the band
                        // follows the channel. The same channel as in the case before now leaves
                        // band 6 in place, so row 11 is fd where it was f9, and the flag goes out
                        // as 0.
                        b.click(p, panel_id::kOverride);
                        b.choose(p, rx_id::kSynthBandList, 6);
                        b.click(p, panel_id::kPlanWiGig);
                        b.choose(p, panel_id::kSynthFreqList, 1);
                    },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e0 00 f1 fd 5f 80 75", 0)},
        ControlCase{"synthFreqTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        // Position 14 exists only once this plan is chosen: its fifteen channels
                        // stretch the trackbar to 0 to 14. Row 11 ends as 7f, code 7 with band 7.
                        b.click(p, panel_id::kPlan540MHz);
                        b.release(p, rx_id::kSynthFreqTrackbar, 14);
                    },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e0 00 f0 7f 5f 80 75", 1)},
        ControlCase{"overrideSendsTheFlag",
                    [](PanelBench& b, RxCtrlDlg& p) { b.click(p, panel_id::kOverride); },
                    rowsAnd(kNormal, 0)},
        ControlCase{"synthBandTrackbar",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        // Unlocks the band's controls. Band 3 then lands in bits 3 to 1 of row 11,
                        // 01 to 07, and the code stays 0.
                        b.click(p, panel_id::kOverride);
                        b.release(p, rx_id::kSynthBandTrackbar, 3);
                    },
                    rowsAnd("00 00 00 03 9e 0f c7 90 e0 00 f0 07 5f 80 75", 0)},
        // Normal again takes the band of the listed channel.
        ControlCase{"normalAfterOverride",
                    [](PanelBench& b, RxCtrlDlg& p) {
                        // Prepares a band that does not belong to the channel, so that the return
                        // to Normal has something to correct.
                        b.click(p, panel_id::kOverride);
                        b.choose(p, rx_id::kSynthBandList, 6);
                        (void)b.writes();
                        // Two commits are expected from this one click. The first carries the
                        // listed channel's band, 4, which makes row 11 09, with the flag still 0;
                        // the second repeats the rows with the flag at 1.
                        b.click(p, rx_id::kNormal);
                    },
                    {"rows 00 00 00 03 9e 0f c7 90 e0 00 f0 09 5f 80 75", "auto 0",
                     "rows 00 00 00 03 9e 0f c7 90 e0 00 f0 09 5f 80 75", "auto 1"}}),
    CaseName{});

TEST_F(RxPanel, TrackbarsOfIfFilterQAndIfAttenRunAgainstTheirLists)
{
    EXPECT_EQ(position(rx_id::kIfFilterQTrackbar), 4); // "800 MHz", index 0
    EXPECT_EQ(position(rx_id::kIfAttenTrackbar), 15);
    // Entry 4 is the last of five, so the trackbar goes to the opposite end, 4 - 4 = 0.
    b.choose(panel(), rx_id::kIfFilterQList, 4);
    EXPECT_EQ(position(rx_id::kIfFilterQTrackbar), 0);
    b.release(panel(), rx_id::kIfAttenTrackbar, 0);
    EXPECT_EQ(list(rx_id::kIfAttenList)->currentText(), "20.0 dB");
    // The BB Atten trackbar is the counterexample: it runs with its list, so position 2 is entry
    // 2.
    b.release(panel(), rx_id::kBbAttenTrackbar, 2);
    EXPECT_EQ(list(rx_id::kBbAttenList)->currentText(), "12 dB");
}

TEST_F(RxPanel, CodesWithoutAnEntryAreReportedKeptAndSentBackUnchanged)
{
    // Both choices move a list off its first entry. A list that fell back to the first entry on an
    // unknown code would show up below.
    b.choose(panel(), rx_id::kIAttenFineList, 3); // "3 dB", to see it kept
    b.choose(panel(), rx_id::kBbAttenList, 4);    // "24 dB"
    // IF Filter Q 2, I Atten Fine 7, Q Atten Fine 3, LO 3, BB Atten stages 0 and 2.
    const char* rows = "00 02 ec 33 9e 0f c7 90 e2 00 f0 01 5f 80 75";
    // Loading also clears the wire: the commits of the two choices above are not among the lines
    // expected at the end.
    b.loadChip(eCT_RX, rows);
    b.click(panel(), panel_id::kRefresh);
    // Five fields hold codes without an entry but only four messages are expected. The pair of BB
    // Atten stages is passed over in silence, and its list keeps "24 dB". The order of the
    // messages is compared too.
    const std::vector<AskedPrompt> messages = {
        {"Invalid IF Filter Q Command Encountered", PromptButtons::Ok},
        {"Invalid BB I Channel Attenuation Command Encountered", PromptButtons::Ok},
        {"Invalid BB Q Channel Attenuation Command Encountered", PromptButtons::Ok},
        {"Invalid BB Low Freq. Corner Command Encountered", PromptButtons::Ok},
    };
    EXPECT_EQ(b.prompter.asked(), messages);
    EXPECT_EQ(list(rx_id::kIAttenFineList)->currentText(), "3 dB");
    EXPECT_EQ(list(rx_id::kBbAttenList)->currentText(), "24 dB");
    // This list was never touched, so the entry it keeps is the one from the first refresh, though
    // the chip now holds code 2.
    EXPECT_EQ(list(rx_id::kIfFilterQList)->currentText(), "800 MHz");
    // The rows go back with their odd codes in place, so the commit must start from the image read
    // and not be rebuilt from what the lists show.
    EXPECT_EQ(writes(),
              (Lines{"read rows", "read dirty", "get auto", std::string("rows ") + rows, "auto 1"}));
}

TEST_F(RxPanel, PowerShowsCheckedOnlyWhenAllSeventeenBitsAreClear)
{
    // 91 differs from the normal 90 in bit 0 of row 7, one of the seventeen power-down bits.
    b.loadChip(eCT_RX, "00 00 00 03 9e 0f c7 91 e0 00 f0 01 5f 80 75"); // powerDown12 alone
    // The helper leaves no lines behind, unlike a click on Refresh; the check below expects the
    // click's commit alone.
    b.refresh(eCT_RX);
    EXPECT_FALSE(checked(rx_id::kRxPower));
    // The box shows unchecked, so this click turns the power on, and clearing the one bit gives
    // back kNormal.
    b.click(panel(), rx_id::kRxPower);
    EXPECT_EQ(writes(), rowsAnd(kNormal, 1));
}

TEST_F(RxPanel, NormalOpConstantsAnsweredYesAreSentAndShown)
{
    // Moves the attenuation and the band flag away from normal, so a reset that missed either
    // would be seen.
    b.choose(panel(), rx_id::kIfAttenList, 15);
    b.click(panel(), panel_id::kOverride);
    (void)writes();
    // Scripts the answer to one question only. The second click below is not scripted and takes
    // the prompter's own answer, which the test needs to be Yes.
    b.prompter.script(PromptAnswer::No);
    b.click(panel(), panel_id::kNormalOpConstants);
    // After No nothing goes out, not even the unchanged image.
    EXPECT_TRUE(writes().empty());

    b.click(panel(), panel_id::kNormalOpConstants);
    EXPECT_EQ(b.prompter.asked().back(),
              (AskedPrompt{"Proceed with Reset of Normal Operation Constants ?", PromptButtons::YesNo}));
    // The flag returns to 1 along with the rows, although Override had set it to 0.
    EXPECT_EQ(writes(), rowsAnd(kNormal, 1));
    EXPECT_EQ(list(rx_id::kIfAttenList)->currentText(), "0.0 dB");
    // 0.0 dB is entry 0, and this trackbar runs against its list, so its place is the right end,
    // 15.
    EXPECT_EQ(position(rx_id::kIfAttenTrackbar), 15);
    EXPECT_TRUE(checked(rx_id::kNormal));
    EXPECT_FALSE(checked(panel_id::kOverride));
    EXPECT_FALSE(list(rx_id::kSynthBandList)->isEnabled());
}

TEST_F(RxPanel, AReadBackFrequencyChoosesItsPlanOrTheWiGigPlan)
{
    // The code is bit 0 of row 10 followed by the upper half of row 11; the band is bits 3 to 1 of
    // row 11. So f1 35 is 16 + 3 = 19 with band 2. Code 1 appears twice and the band decides: with
    // 5 it is a channel of the 540 MHz plan, with 0 one of the 500 MHz plan. Code 25 fits none and
    // shows the first WiGig channel.
    const struct {
        const char* rows10and11;
        PlanId plan;
        const char* shown;
    } cases[] = {
        {"f1 35", PlanId::WiGig, "58.32 GHz"},  // code 19, band 2
        {"f0 1b", PlanId::Mhz540, "61.56 GHz"}, // code 1, band 5
        {"f0 11", PlanId::Mhz500, "57.0 GHz"},  // code 1, band 0
        {"f0 c1", PlanId::Mhz500, "62.5 GHz"},  // code 12
        {"f1 91", PlanId::WiGig, "58.32 GHz"},  // code 25: no plan
    };
    for (const auto& c : cases) {
        // Only the two rows that hold the frequency change; the rest stays at kNormal.
        const std::string rows = std::string("00 00 00 03 9e 0f c7 90 e0 00 ") + c.rows10and11 + " 5f 80 75";
        b.loadChip(eCT_RX, rows);
        b.click(panel(), panel_id::kRefresh);
        EXPECT_TRUE(checked(planRadio(c.plan))) << c.rows10and11;
        EXPECT_EQ(list(panel_id::kSynthFreqList)->currentText(), c.shown) << c.rows10and11;
        // The list must hold the chosen plan's channels and none left from the plan of the round
        // before.
        EXPECT_EQ(list(panel_id::kSynthFreqList)->count(),
                  static_cast<int>(planTable(c.plan).channels.size()));
        // The commit ending the read-back sends the code back as read.
        EXPECT_EQ(writes().at(3), "rows " + rows) << c.rows10and11;
    }
}

TEST_F(RxPanel, APlanRadioFillsTheListAndSendsNothing)
{
    b.click(panel(), panel_id::kPlan540MHz);
    EXPECT_EQ(list(panel_id::kSynthFreqList)->count(), 15);
    EXPECT_EQ(list(panel_id::kSynthFreqList)->currentText(), "57.24 GHz");
    // The trackbar's range follows the list: fifteen entries are positions 0 to 14. A range left
    // from the old plan would make some channels unreachable or point past the list.
    EXPECT_EQ(panel().control<Trackbar>(rx_id::kSynthFreqTrackbar)->maximum(), 14);
    EXPECT_TRUE(writes().empty());
    b.click(panel(), panel_id::kPlanWiGig);
    EXPECT_EQ(entries(*list(panel_id::kSynthFreqList)),
              (std::vector<std::string>{"58.32 GHz", "60.48 GHz", "62.64 GHz", "64.80 GHz"}));
    EXPECT_EQ(panel().control<Trackbar>(rx_id::kSynthFreqTrackbar)->maximum(), 3);
}

TEST_F(RxPanel, StatusShowsBandLampsReadoutsAroundTheAgcUpdate)
{
    ADRecord record{};
    record[2] = 200;
    record[3] = 1016;
    record[4] = 245;
    record[6] = 244;
    record[8] = 146;
    record[9] = 0x0105;
    const auto text = [&](int id) { return panel().control<QLabel>(id)->text().toStdString(); };
    // Counts the calls, because the checks inside the callback prove nothing if it is never run.
    int agcCalls = 0;
    // The callback runs in the middle of ADValuesRcvd, so it sees the panel half updated. That is
    // how the order is tested: the band and board temperature are already there while the 5 V text
    // is still empty.
    panel().setAgcUpdate([&](const ADRecord& r) {
        ++agcCalls;
        EXPECT_EQ(r, record);
        // Band, lamps and temperatures come first; the rails after.
        EXPECT_EQ(text(rx_id::kBandText), "5");
        EXPECT_EQ(text(panel_id::kBoardTemperature), "25 C");
        EXPECT_EQ(text(panel_id::kPower5V), "");
    });
    panel().ADValuesRcvd(record);
    EXPECT_EQ(agcCalls, 1);
    EXPECT_EQ(text(panel_id::kBgaTemperature), "127 C");
    // Empty inside the callback and filled now, so the rails were written after it returned.
    EXPECT_EQ(text(panel_id::kPower5V), "5.00 V");
    EXPECT_EQ(text(panel_id::kPower3V3), "3.29 V");
    EXPECT_EQ(text(panel_id::kPower1V5), "1.50 V");
    const auto mode = [&](int id) { return panel().control<CLed>(id)->mode(); };
    // With this record one lamp of the three is lit and the other two are disabled.
    EXPECT_EQ(mode(panel_id::kSynthLockLamp), LedMode::On);
    EXPECT_EQ(mode(panel_id::kSynthHighLamp), LedMode::Disabled);
    EXPECT_EQ(mode(panel_id::kSynthLowLamp), LedMode::Disabled);
    // A disabled lamp still keeps the colour it was given.
    EXPECT_EQ(panel().control<CLed>(panel_id::kSynthLowLamp)->colour(), LedColor::Blue);
}

TEST_F(RxPanel, RowsReadWhileTheEditorIsOpenGoToTheEditor)
{
    b.loadChip(eCT_RX, "00 00 00 03 9e ff c7 90 e0 00 f0 01 5f 80 75");
    // Has to be queued before the click: the editor is modal, so the click returns only once it is
    // closed. The timer fires in the editor's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* editor = QApplication::activeModalWidget();
        // Leaves only this lambda on failure, not the whole test, but keeps the lines below from
        // using a null editor.
        ASSERT_NE(editor, nullptr);
        panel().ReadChipRows(); // the editor's "Read Array"
        // Row 5 has arrived as ff, while the list in the next check still shows the old
        // attenuation: the rows read now belong to the editor, and the panel must not take them
        // over.
        EXPECT_EQ(panel().receivedImage()[5], 0xFF);
        EXPECT_EQ(list(rx_id::kIfAttenList)->currentText(), "0.0 dB");
        // Closes the editor so that the click below can return; without it the test would hang.
        qobject_cast<QDialog*>(editor)->reject();
    });
    b.click(panel(), panel_id::kAdvanced);
    // The first read is the one made inside the editor. The other lines are a whole refresh after
    // it closes, three reads and a commit.
    EXPECT_EQ(writes(), (Lines{"read rows", "read rows", "read dirty", "get auto",
                               "rows 00 00 00 03 9e ff c7 90 e0 00 f0 01 5f 80 75", "auto 1"}));
    // Only this later refresh brings ff to the panel: entry 15, "20.0 dB".
    EXPECT_EQ(list(rx_id::kIfAttenList)->currentText(), "20.0 dB");
}

TEST_F(RxPanel, HiddenControlsStayAsTheDialogDefinesThem)
{
    for (int id : {rx_id::kAgc, rx_id::kStatistics, rx_id::kVideoHdLamp, rx_id::kVideoSdLamp,
                   rx_id::kVideoLokLamp, rx_id::kVideoLerLamp, rx_id::kErrorCount}) {
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // just because the panel is not on the screen, and would prove nothing here.
        EXPECT_TRUE(panel().widget(id)->isHidden()) << id;
        // Disabled as well as hidden, so showing one of them would not yet make it usable.
        EXPECT_FALSE(panel().widget(id)->isEnabled()) << id;
    }
    EXPECT_EQ(panel().control<QLabel>(rx_id::kErrorCount)->text(), "0");
    EXPECT_EQ(panel().control<CLed>(rx_id::kVideoLokLamp)->colour(), LedColor::Yellow);
    EXPECT_EQ(panel().control<CLed>(rx_id::kVideoLokLamp)->mode(), LedMode::Disabled);
}

} // namespace
} // namespace pelmora::test
