// SPDX-License-Identifier: MIT
#include "panel_bench.h"
#include "regedit/register_editor.h"
#include "regedit/register_editor_template.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace pelmora::test {
namespace {

using emu::FaultKind;

constexpr int k1118 = 3;             // "63.18 GHz" of the 802.11aj plan
constexpr int k1210 = 2;             // "62.10 GHz"
// Virtual time. The test body's own ticks come to 11 x 200 ms = 2.2 s, far below 60 s, so the
// scheduled unplug stays out of the cases that do not jump to it.
constexpr double kUnplugMs = 60'000; // later than any other case's ticks reach
constexpr double kReplugMs = 62'000;
constexpr const char* kRxMoved = "Sync is on but Rx is on 61.02 GHz and Tx on 63.18 GHz";

// Needed ahead: the case struct's functions take the fixture, and the fixture's base is a template
// over the case struct.
class SyncTruth;

struct SyncCase {
    const char* name;
    // Runs before both boards are put on 63.18 GHz with Sync on; may be empty.
    std::function<void(SyncTruth&)> before;
    std::function<void(SyncTruth&)> act;
    const char* shown;      // the main window's line at once
    const char* shownLater; // and after the poll has gone on
};

// Both boards locked on one channel with Sync on; then one action. Boards
// start on the chip's own rows: frequency code 0, which is 61.02 GHz.
class SyncTruth : public ::testing::TestWithParam<SyncCase> {
public:
    // Both faults are on device 0, the receiver, and are set up for each case, although just one
    // case moves the clock that far.
    SyncTruth()
        : b(true, {{0, {FaultKind::Unplug, kUnplugMs}}, {0, {FaultKind::Replug, kReplugMs}}}),
          profile(std::filesystem::temp_directory_path() /
                  ("pelmora-sync-truth-" + std::to_string(::getpid()) + ".json"))
    {
    }
    ~SyncTruth() override { std::filesystem::remove(profile); }

    QString syncLine() const { return b.dlg->control<QLabel>(CPelmoraDlg::kSyncResult)->text(); }

    void tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            b.bench->clock.sleepMs(200);
            b.dlg->onTimer();
        }
    }

    void profileAction(BoardPanel& panel, const QString& entry)
    {
        // The path must be scripted before the trigger, which asks for a file. Saving and loading
        // use the same path, so "Load Profile..." reads what "Save Profile..." wrote.
        b.files.script(QString::fromStdString(profile.string()));
        for (QAction* action : panel.actions())
            if (action->text() == entry)
                return action->trigger();
        FAIL() << "no entry " << entry.toStdString();
    }

    // Opens the receiver's register editor, puts the factory rows of a third
    // generation board in its column and transfers them, then closes it.
    void transferFactoryRows()
    {
        // The click below does not return while the modal editor is open, so the work is queued
        // first and runs in the editor's own event loop. reject() ends that loop; without it the
        // click would hang.
        QTimer::singleShot(0, [this] {
            auto* editor = qobject_cast<RegisterEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->control<QPushButton>(regedit_id::kGen3Defaults)->click();
            editor->control<QPushButton>(regedit_id::kTransfer)->click();
            EXPECT_EQ(syncLine(), kRxMoved) << "while the editor is still open";
            editor->reject();
        });
        b.click(b.rx(), panel_id::kAdvanced);
    }

    void unplugAndReplugReceiver()
    {
        // Sleeps the rest of the way to the scheduled moment: at 1,000 ms on the clock that is
        // 59,000 ms. The fault times are absolute, so a fixed sleep would depend on how long the
        // setup took.
        b.bench->clock.sleepMs(kUnplugMs - b.bench->clock.nowMs());
        b.dlg->onTimer();
        EXPECT_EQ(syncLine(), "") << "a verdict on a board that is gone";
        b.bench->clock.sleepMs(kReplugMs - b.bench->clock.nowMs());
        b.dlg->lookForBoards();
        QApplication::processEvents(); // its Refresh
    }

    PanelBench b;
    const std::filesystem::path profile;
};

TEST_P(SyncTruth, TheLockVerdictGoesWhenABoardLeavesTheChannelAndTheLineNamesBothChannels)
{
    const SyncCase& c = GetParam();
    // Calling an empty std::function throws, and cases without a first step leave it empty.
    if (c.before)
        c.before(*this);
    // Sync goes on before the channel is chosen, so the one choice on the receiver moves both
    // boards. The plan comes before the channel because index 3 means 63.18 GHz in that plan's
    // list.
    b.click(b.rx(), panel_id::kSync);
    b.click(b.rx(), panel_id::kPlan11aj);
    b.choose(b.rx(), panel_id::kSynthFreqList, k1118);
    tick(1);
    ASSERT_EQ(syncLine(), "Rx and Tx locked at 63.18 GHz");

    c.act(*this);
    EXPECT_EQ(syncLine(), c.shown);
    for (BoardPanel* panel : {&b.panel(eCT_RX), &b.panel(eCT_TX)})
        EXPECT_TRUE(panel->control<QCheckBox>(panel_id::kSync)->isChecked());
    // Ten ticks are 2 s of polling: a mismatch line has to survive them, and a "Checking" line has
    // to have become a verdict.
    tick(10);
    EXPECT_EQ(syncLine(), c.shownLater);
}

// The setup moves both boards from 61.02 GHz to 63.18 GHz. An action that returns one board to its
// first rows leaves the other behind, so the line names two channels. In the profile case the save
// runs before the setup and so records 61.02 GHz; loading it afterwards moves the receiver alone.
// The last case changes both boards through Sync, so it goes from checking to locked.
INSTANTIATE_TEST_SUITE_P(
    Actions, SyncTruth,
    ::testing::Values(
        SyncCase{"rxNormalOpConstants",
                 {},
                 [](SyncTruth& truth) { truth.b.click(truth.b.rx(), panel_id::kNormalOpConstants); },
                 kRxMoved,
                 kRxMoved},
        SyncCase{"txNormalOpConstants",
                 {},
                 [](SyncTruth& truth) { truth.b.click(truth.b.tx(), panel_id::kNormalOpConstants); },
                 "Sync is on but Rx is on 63.18 GHz and Tx on 61.02 GHz",
                 "Sync is on but Rx is on 63.18 GHz and Tx on 61.02 GHz"},
        SyncCase{
            "profileLoad",
            [](SyncTruth& truth) { truth.profileAction(truth.b.rx(), QStringLiteral("Save Profile...")); },
            [](SyncTruth& truth) { truth.profileAction(truth.b.rx(), QStringLiteral("Load Profile...")); },
            kRxMoved, kRxMoved},
        SyncCase{"reload",
                 {},
                 [](SyncTruth& truth) { truth.b.click(truth.b.rx(), panel_id::kReload); },
                 kRxMoved,
                 kRxMoved},
        SyncCase{"registerEditorTransfer",
                 {},
                 [](SyncTruth& truth) { truth.transferFactoryRows(); },
                 kRxMoved,
                 kRxMoved},
        SyncCase{"boardReturns",
                 {},
                 [](SyncTruth& truth) { truth.unplugAndReplugReceiver(); },
                 kRxMoved,
                 kRxMoved},
        SyncCase{"syncedChannelChange",
                 {},
                 [](SyncTruth& truth) { truth.b.choose(truth.b.rx(), panel_id::kSynthFreqList, k1210); },
                 "Checking Rx and Tx lock at 62.10 GHz...",
                 "Rx and Tx locked at 62.10 GHz"}),
    CaseName{});

} // namespace
} // namespace pelmora::test
