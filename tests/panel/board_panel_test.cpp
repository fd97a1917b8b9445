// SPDX-License-Identifier: MIT
#include "panel/board_panel.h"

#include "detected_pair.h"
#include "paint_counter.h"
#include "panel/board_panel_template.h"
#include "panel/panel_sync.h"
#include "res/resource_paths.h"
#include "tx/tx_panel_template.h"
#include "ui/scripted_prompter.h"
#include "ui/svg_picture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <map>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

// The main window's part: a session on virtual boards, whose wire tells
// which commands a panel asked for.
class BenchHost final : public PanelHost {
public:
    ControllerSession& session() override { return pair.session; }
    // No panel of another board exists here, so code that asks the host for one gets null.
    BoardPanel* panel(ChipType) override { return nullptr; }
    PanelSync& panelSync() override { return sync; }

    // The commands written since the last call, by name.
    std::vector<std::string> calls()
    {
        // Keyed by the second and third bytes of a written report. The lookup uses at(), which
        // throws on a pair not listed, so an unexpected command fails the test instead of being
        // left out of the names.
        static const std::map<std::pair<int, int>, std::string> kNames = {
            {{1, 1}, "ReadRows"},          {{2, 1}, "SendRows"},          {{2, 3}, "SaveToNVRAM"},
            {{2, 8}, "ReloadRows"},        {{1, 9}, "ReadDirty"},         {{1, 10}, "getResetCount"},
            {{1, 11}, "getAutoSynthBand"}, {{2, 11}, "setAutoSynthBand"},
        };
        std::vector<std::string> names;
        for (const std::vector<std::uint8_t>& report : pair.bench.takeWrites())
            names.push_back(kNames.at({report[1], report[2]}));
        return names;
    }

    // Declared before sync, so it is destroyed after it: the session that sync can reach through
    // the host outlives it.
    DetectedPair pair;
    PanelSync sync{*this};
};

// A panel with nothing of its own beyond the synthesizer's fields.
class BarePanel final : public BoardPanel {
public:
    BarePanel(Prompter& prompter, TraceSink& traces)
        : BoardPanel(eCT_TX,
                     boardPanelTemplate(108, "Tx Controls", QString::fromLatin1(res::kTxChainPicture),
                                        kTraits.ids, {}),
                     kTraits, prompter, traces, nullptr)
    {
        // Runs before startUp(), so autoBand is already 1 when startUp() gets the address of the
        // field. Inside the constructor the virtual call lands on this class's own version.
        SetNormalOpConstants();
        // Called from this constructor's body and not from the base's, because the three fields
        // are initialised only after the base is built.
        startUp({SynthSettings{}}, {&synthFreq, &synthBand, &autoBand});
    }
    void SetNormalOpConstants() override { autoBand = 1; }

protected:
    // With both mappings empty, rows that arrive leave the fields alone and the fields never alter
    // the rows, so tests can use row images of their choice.
    void MapRegsToRows() override {}
    void MapRowsToRegs(std::span<const std::uint8_t>) override {}
    void showPower() override {}

private:
    // The only status step this panel lists; its text is the one whose repaints are counted below.
    static constexpr StatusStep kOrder[] = {StatusStep::Band};
    // The transmitter's numbering, so the shared template finds its controls.
    static inline const BoardPanelTraits kTraits{.ids = {.synthFreqTrackbar = tx_id::kSynthFreqTrackbar,
                                                         .synthBandTrackbar = tx_id::kSynthBandTrackbar,
                                                         .synthBandList = tx_id::kSynthBandList,
                                                         .normalRadio = tx_id::kNormal,
                                                         .bandText = tx_id::kBandText,
                                                         .statistics = tx_id::kStatistics},
                                                 .detect = kTxDetectRule,
                                                 .synthFreqTicks = 0,
                                                 .commitAgainAfterBand = false,
                                                 .invalidBandMessage = nullptr,
                                                 .statusOrder = kOrder};
    // startUp() holds these by address for its own use, so they must stay members and not become
    // locals of the constructor.
    std::uint8_t synthFreq = 0;
    std::uint8_t synthBand = 0;
    std::uint8_t autoBand = 0;
};

// Gives each test a fresh panel wired to a host on virtual boards. The order of the members
// matters: the panel takes the prompter and the traces by reference and points to the host, so it
// is declared last and destroyed first.
class Panel : public ::testing::Test {
protected:
    // The host is set only after the panel's constructor has finished, so startUp() has already
    // run by then.
    Panel() : panel(prompter, traces) { panel.m_pMainDlg = &host; }

    QString text(int id) { return panel.control<QLabel>(id)->text(); }
    bool enabled(int id) { return panel.control<QPushButton>(id)->isEnabled(); }
    // Qt's click() does nothing on a disabled button, so a test has to bring the button into its
    // enabled state first.
    void click(int id) { panel.control<QPushButton>(id)->click(); }

    ScriptedPrompter prompter;
    RecordingTraces traces;
    BenchHost host;
    BarePanel panel;
};

// The third number is b2 << 2 | b3: 255 and 255 give 1020 | 255 = 1023, where a 16-bit reading
// would give 65535. The last byte adds an "m" when it is 1 or 9 and a space when it is 0.
TEST_F(Panel, FirmwareLineTakesTheThirdNumberAsB2ShiftedByTwoOrB3)
{
    const struct {
        FirmwareVersionRecord record;
        const char* line;
    } cases[] = {
        {{1, 4, 0, 7, 0}, "FW 1.4.7 "},
        {{2, 0, 1, 3, 1}, "FW 2.0.7m"},        // 1 << 2 | 3
        {{0, 0, 255, 255, 9}, "FW 0.0.1023m"}, // not a 16-bit b2:b3
    };
    for (const auto& c : cases) {
        panel.FirmwareVersionRcvd(c.record);
        EXPECT_EQ(text(panel_id::kFirmwareLine), QString::fromLatin1(c.line));
    }
}

TEST_F(Panel, HardwareAndSoftwareLines)
{
    // The line shows the bytes from the fourth on, two hex digits each: 'z' is 7A, and the zero
    // before it does not end the line as it would end the serial text.
    panel.SerialNumberRcvd({'A', 'B', 'C', 0x0a, 0xff, 0x00, 'z', 0x01});
    EXPECT_EQ(text(panel_id::kHardwareLine), "HW 0AFF007A01");
    panel.SetSoftwareVersion("1.92.0.0");
    EXPECT_EQ(text(panel_id::kSoftwareLine), "SW 1.92.0.0");
}

TEST_F(Panel, DirtyFlagAndSaveDriveSaveAndReload)
{
    EXPECT_FALSE(enabled(panel_id::kSave));
    EXPECT_TRUE(enabled(panel_id::kReload));
    panel.DirtyRcvd(true);
    EXPECT_TRUE(enabled(panel_id::kSave));
    EXPECT_TRUE(enabled(panel_id::kReload));
    click(panel_id::kSave);
    EXPECT_EQ(host.calls(), std::vector<std::string>{"SaveToNVRAM"});
    // A save switches both buttons off, Reload included, and sends no read-back of its own.
    EXPECT_FALSE(enabled(panel_id::kSave));
    EXPECT_FALSE(enabled(panel_id::kReload));
}

TEST_F(Panel, RefreshReloadAndThePostedCommandsAskTheMainWindow)
{
    // Every read-back ends by sending the rows and the automatic-band flag.
    const std::vector<std::string> readBack = {"ReadRows", "ReadDirty", "getAutoSynthBand", "SendRows",
                                               "setAutoSynthBand"};
    // The cases run in this order on one panel, so what one leaves behind is there for the next;
    // the Reload case sets the dirty flag itself for that reason.
    const struct {
        std::function<void()> action;
        std::vector<std::string> calls;
    } cases[] = {
        {[&] { click(panel_id::kRefresh); }, readBack},
        {[&] {
             panel.DirtyRcvd(true);
             click(panel_id::kReload);
         },
         {"ReloadRows", "ReadRows", "ReadDirty", "getAutoSynthBand", "SendRows", "setAutoSynthBand"}},
        {[&] {
             // The event loop delivers a posted command, so events must be processed before the
             // calls are compared.
             panel.postCommand(panel_id::kRefreshCommand);
             QCoreApplication::processEvents();
         },
         readBack},
        {[&] {
             panel.postCommand(panel_id::kSaveCommand);
             QCoreApplication::processEvents();
         },
         {"SaveToNVRAM"}},
        {[&] {
             panel.postCommand(panel_id::kReadChipRowsCommand);
             QCoreApplication::processEvents();
         },
         {"ReadRows"}},
    };
    for (const auto& c : cases) {
        (void)host.calls();
        // The call list was emptied just before, so the comparison sees this action's commands
        // alone.
        c.action();
        EXPECT_EQ(host.calls(), c.calls);
    }
}

TEST_F(Panel, SyncChangedOnlySetsTheCheckBox)
{
    panel.SyncChanged(1);
    EXPECT_TRUE(panel.control<QCheckBox>(panel_id::kSync)->isChecked());
    panel.SyncChanged(0);
    EXPECT_FALSE(panel.control<QCheckBox>(panel_id::kSync)->isChecked());
    // Setting the box from code must not pass for a user's click, which could send commands to the
    // boards.
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(Panel, RowsReceivedAreTracedAndKept)
{
    const RowImage rows{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                        0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0xfe, 0xff};
    panel.ChipRowsRcvd(rows);
    EXPECT_EQ(panel.receivedImage(), rows);
    // The match is exact: a space follows each byte, the last one too, and then come two newlines.
    EXPECT_EQ(traces.lines,
              std::vector<std::string>{
                  "CPelmoraDlg::ChipRowsRcvd 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d fe ff \n\n"});
}

// Counts the paints a widget gets.
TEST_F(Panel, AStatusTextIsRepaintedOnlyWhenItChanges)
{
    // Qt paints only what is visible, so without this the counter would stay at 0.
    panel.show();
    // A screen smaller than the panel shows part of it: bring the text into view.
    panel.findChild<QScrollArea*>()->ensureWidgetVisible(panel.widget(tx_id::kBandText));
    // Lets the paints caused by showing and scrolling happen before the counter is attached.
    QCoreApplication::processEvents();
    PaintCounter counter(*panel.widget(tx_id::kBandText));
    ADRecord record{};
    // The text shows the low byte: 0x0105 reads "5".
    record[9] = 0x0105;
    for (int tick = 0; tick < 3; ++tick) {
        panel.ADValuesRcvd(record);
        // Qt merges pending updates of a widget. Without handling events on each round, three
        // repaints could arrive as one and the count of 1 would prove nothing.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(text(tx_id::kBandText), "5");
    EXPECT_EQ(counter.paints, 1);
    // The text goes from "5" to "6", which must cost exactly one more paint.
    record[9] = 0x0106;
    panel.ADValuesRcvd(record);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
    // The block diagram under the text is copied from its one rendering.
    EXPECT_EQ(panel.findChild<SvgPicture*>()->renderCount(), 1);
}

TEST_F(Panel, OldReadoutsAreGreyedUntilTheNextRecord)
{
    panel.analogValuesOld();
    EXPECT_FALSE(panel.widget(tx_id::kBandText)->isEnabled());
    EXPECT_FALSE(panel.widget(panel_id::kBoardTemperature)->isEnabled());
    EXPECT_EQ(text(panel_id::kReadoutAgeLine), "No record yet");
    // Even an all-zero record counts as a record: it enables the readouts and clears the age line.
    panel.ADValuesRcvd(ADRecord{});
    EXPECT_TRUE(panel.widget(tx_id::kBandText)->isEnabled());
    EXPECT_TRUE(panel.widget(panel_id::kBoardTemperature)->isEnabled());
    EXPECT_EQ(text(panel_id::kReadoutAgeLine), "");
    // The same call as at the start now gives another text, because a record has come in between.
    panel.analogValuesOld();
    EXPECT_TRUE(text(panel_id::kReadoutAgeLine).startsWith("Last record "));
}

// A plan's radio stands for it, and no other control does.
TEST(PlanRadios, EachPlanHasOneRadio)
{
    // Going from plan to radio and back would give the wrong plan for one of two plans that shared
    // a radio.
    for (const ChannelPlan& plan : channelPlans())
        EXPECT_EQ(planOfRadio(planRadio(plan.id)), plan.id) << plan.name;
    EXPECT_EQ(planRadio(PlanId::WiGig), panel_id::kPlanWiGig);
    EXPECT_EQ(planRadio(PlanId::Mhz500), panel_id::kPlan500MHz);
    // A control that is no plan's radio, and an id that is no control, both give no plan.
    EXPECT_EQ(planOfRadio(panel_id::kSync), std::nullopt);
    EXPECT_EQ(planOfRadio(-1), std::nullopt);
}

} // namespace
} // namespace pelmora::test
