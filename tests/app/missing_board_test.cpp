// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "rx/rx_ctrl_dlg.h"
#include "session/virtual_video_skews.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/scripted_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;
using Codes = std::vector<int>;

// Times on the bench's virtual clock, counted from its zero: the faults are set for these moments,
// and the tests move the clock there themselves.
constexpr double kUnplugMs = 5'000;
constexpr double kReplugMs = 9'000;
// One day, 86,400,000 ms, which still fits an int. Used as a timer period it cannot elapse during
// a test, so a poll or look happens only where a test calls for one.
constexpr int kNeverMs = 24 * 3600 * 1000;

// The main window with its engineering windows on virtual boards; poll and
// look are ticked by hand.
class MissingBoard : public ::testing::Test {
protected:
    // Order matters: the skews are built on the bench's backend, and the dialog on both. dlg is
    // assigned before onInitDialog() runs, so a scripted prompt that fires during start-up can
    // already use it. Position in `boards` is the device number that the faults and wire events
    // refer to.
    void start(std::vector<BoardKind> boards, std::vector<emu::BoardFault> faults)
    {
        bench = std::make_unique<VirtualBench>(simulate(std::move(boards), std::move(faults)));
        skews = std::make_unique<VirtualVideoSkews>(*bench->backend);
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        // Both periods are out of reach, so onTimer() and lookForBoards() are called directly and
        // each request on the wire can be tied to one call.
        env.pollPeriodMs = kNeverMs;
        env.lookPeriodMs = kNeverMs;
        env.engineering = true;
        env.videoSkews = skews.get();
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->onInitDialog();
        QApplication::processEvents(); // the first Refresh
    }

    // Takes an absolute time and sleeps the difference: at 4000, sleepUntil(5000) sleeps 1000. The
    // target must not lie behind the clock.
    void sleepUntil(double ms) { bench->clock.sleepMs(ms - bench->clock.nowMs()); }

    // Kind and code of each request written to a device: 105 is query 5.
    Codes requests(int device)
    {
        // Taking the wire empties it for both devices. A test that wants the codes of two devices
        // must therefore produce the traffic twice, or take the events once and sort them itself.
        Codes codes;
        for (const WireEvent& e : bench->takeWire())
            if (e.mark == '>' && e.device == device)
                codes.push_back(e.bytes[1] * 100 + e.bytes[2]);
        return codes;
    }

    // The prompter keeps its prompts for the whole test, so this lists them from start-up on, in
    // the order they were asked, unlike requests(), which starts afresh each time.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const AskedPrompt& prompt : prompter.asked())
            texts.push_back(prompt.text.toStdString());
        return texts;
    }

    std::string news() const { return dlg->control<QLabel>(CPelmoraDlg::kBoardNews)->text().toStdString(); }

    // Members are destroyed in reverse order: the dialog goes first, while the skews, the bench
    // and the prompter it was given still exist. Keep dlg last.
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<VirtualVideoSkews> skews;
    std::unique_ptr<CPelmoraDlg> dlg;
};

// The window a panel button opens, with its board unplugged while it is open.
struct OpenWindowCase {
    const char* name;
    ChipType chip;
    // Control id of the push button on the chip's panel that opens the window.
    int opener;
};

class LostWithAWindowOpen : public MissingBoard, public ::testing::WithParamInterface<OpenWindowCase> {};

TEST_P(LostWithAWindowOpen, TheWindowClosesWithoutAReadBackAndTheLossSaysOnlyItsTwoMessages)
{
    const OpenWindowCase& c = GetParam();
    // Matches the order of the boards passed to start(): receiver 0, transmitter 1.
    const int device = c.chip == eCT_RX ? 0 : 1;
    start({BoardKind::Receiver, BoardKind::Transmitter},
          {{static_cast<std::size_t>(device), {FaultKind::Unplug, kUnplugMs}}});
    BoardPanel* panel = dlg->panel(c.chip);
    // Stops one second short of the unplugging, so the window opens on a board that still answers;
    // the wire is then emptied of the start-up traffic.
    sleepUntil(kUnplugMs - 1000);
    (void)bench->takeWire();

    bool opened = false;
    // Queued before the click because the click does not return while the modal window runs. The
    // window's own event loop delivers this call, which is how the board can vanish with the
    // window open.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The parent check makes sure it is this panel's window and not a message box or a window
        // of the other panel.
        opened = window && window->parent() == panel;
        sleepUntil(kUnplugMs);
        dlg->onTimer(); // the poll finds the board gone while the window runs
        if (window && window->isVisible())
            window->reject(); // still open: end the test's loop anyway
    });
    // Blocks until the window closes, so everything below sees the state after the loss.
    panel->control<QPushButton>(c.opener)->click();

    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    const std::string board = c.chip == eCT_RX ? "Rx" : "Tx";
    EXPECT_EQ(messages(), (std::vector<std::string>{"GUIDlgWriteReport: Can't write to device (Result: 19)!",
                                                    "Connection to " + board + " Controller Lost"}));
    // Had closing the window tried to read the registers back, this device would show events with
    // other words. Traffic of the other board is ignored.
    for (const WireEvent& e : bench->takeWire()) {
        if (e.device == device) {
            EXPECT_EQ(e.word, "write-failed") << "only the poll's failed write";
        }
    }
}

// Both register editors share one button id; the chip decides which panel it is looked up on.
INSTANTIATE_TEST_SUITE_P(Windows, LostWithAWindowOpen,
                         ::testing::Values(OpenWindowCase{"rxRegisterEditor", eCT_RX, panel_id::kAdvanced},
                                           OpenWindowCase{"txRegisterEditor", eCT_TX, panel_id::kAdvanced},
                                           OpenWindowCase{"agcDebug", eCT_RX, rx_id::kAgc},
                                           OpenWindowCase{"advancedVideo", eCT_TX, tx_id::kAdvancedVideo}),
                         CaseName{});

TEST_F(MissingBoard, ALostBoardIsLookedForAndComesBackAsAtStartUp)
{
    // Both faults belong to device 0: the receiver leaves at 5000 and returns at 9000, while the
    // transmitter stays throughout.
    start({BoardKind::Receiver, BoardKind::Transmitter},
          {{0, {FaultKind::Unplug, kUnplugMs}}, {0, {FaultKind::Replug, kReplugMs}}});
    EXPECT_FALSE(dlg->lookingForBoards());
    EXPECT_EQ(news(), "");
    sleepUntil(kUnplugMs);
    // The loss is noticed by the poll, not by the unplugging itself: until this call the panel
    // would stay open.
    dlg->onTimer();
    EXPECT_FALSE(dlg->m_pRxCtrlDlg->isVisible());
    EXPECT_TRUE(dlg->lookingForBoards());
    EXPECT_EQ(news(), "Looking for the Rx Controller");
    (void)bench->takeWire();

    // Away: a look writes nothing, and the transmitter is polled as before.
    dlg->lookForBoards();
    dlg->onTimer();
    EXPECT_TRUE(requests(0).empty());
    // A second poll, because requests(0) above has already taken the first one's events, the
    // transmitter's among them.
    dlg->onTimer();
    EXPECT_EQ(requests(1), (Codes{105}));

    // Back: board type, identity, the panel and its Refresh, as at start-up.
    sleepUntil(kReplugMs);
    dlg->lookForBoards();
    EXPECT_TRUE(dlg->m_pRxCtrlDlg->isVisible());
    EXPECT_FALSE(dlg->lookingForBoards());
    EXPECT_EQ(news(), "Rx Controller Attached");
    // Taken once and kept, since two checks need the same events: none from device 1, and the
    // receiver's codes.
    const auto wire = bench->takeWire();
    Codes rx;
    for (const WireEvent& e : wire) {
        EXPECT_NE(e.device, 1) << "the look leaves the transmitter alone";
        if (e.mark == '>')
            rx.push_back(e.bytes[1] * 100 + e.bytes[2]);
    }
    // Only these three requests happen inside the look itself. The Refresh is queued, and its five
    // requests appear after processEvents() below.
    EXPECT_EQ(rx, (Codes{104, 106, 107}));
    QApplication::processEvents();
    EXPECT_EQ(requests(0), (Codes{101, 109, 111, 201, 211}));
    dlg->onTimer();
    // With the Refresh over, the returned board is back to the single request of a normal poll.
    EXPECT_EQ(requests(0), (Codes{105}));
    EXPECT_EQ(messages().size(), 2U) << "the loss's two messages, nothing more";
}

TEST_F(MissingBoard, LaunchLooksAtOnceForABoardAbsentAtStart)
{
    // Unplugged at 0 means the transmitter is already gone when the dialog starts. The receiver is
    // there, so the poll runs all the same.
    start({BoardKind::Receiver, BoardKind::Transmitter},
          {{1, {FaultKind::Unplug, 0}}, {1, {FaultKind::Replug, kReplugMs}}});
    EXPECT_FALSE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_TRUE(dlg->pollRunning());
    EXPECT_TRUE(dlg->lookingForBoards());
    EXPECT_EQ(news(), "Looking for the Tx Controller");
    // The board is still away, so this look finds nothing; it also asks nothing, as the last check
    // of the test confirms.
    dlg->control<QPushButton>(CPelmoraDlg::kLaunchTx)->click();
    EXPECT_FALSE(dlg->m_pTxCtrlDlg->isVisible());

    sleepUntil(kReplugMs);
    (void)bench->takeWire();
    // The button looks by itself: neither lookForBoards() nor a timer tick comes between the
    // board's return and the open panel.
    dlg->control<QPushButton>(CPelmoraDlg::kLaunchTx)->click();
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_EQ(news(), "Tx Controller Attached");
    // The Refresh's requests are absent because no events have been processed since the click.
    EXPECT_EQ(requests(1), (Codes{104, 106, 107}));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(MissingBoard, WithNoBoardAtStartThePollBeginsWithTheFirstOneFound)
{
    bool lookingDuringTheMessage = false;
    // Must be scripted before start(), as the message comes up during start-up. The callback
    // records the state while the message is still open, which cannot be seen afterwards.
    prompter.script(PromptAnswer::Ok, [&] { lookingDuringTheMessage = dlg->lookingForBoards(); });
    start({BoardKind::Receiver}, {{0, {FaultKind::Unplug, 0}}, {0, {FaultKind::Replug, kReplugMs}}});
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Neither Rx nor Tx Devices Detected\n\nno HID device has vendor id "
                                       "04d8 (0 HID interfaces found; controllers with another vendor id "
                                       "need --vendor-id)"});
    EXPECT_TRUE(lookingDuringTheMessage);
    EXPECT_FALSE(dlg->pollRunning());
    EXPECT_TRUE(dlg->lookingForBoards());
    sleepUntil(kReplugMs);
    dlg->lookForBoards();
    EXPECT_TRUE(dlg->m_pRxCtrlDlg->isVisible());
    EXPECT_TRUE(dlg->pollRunning());
    // The bench has no transmitter at all, so finding the receiver starts the poll but does not
    // end the search.
    EXPECT_TRUE(dlg->lookingForBoards()) << "the transmitter is still missing";
    EXPECT_EQ(news(), "Rx Controller Attached\nLooking for the Tx Controller");
}

} // namespace
} // namespace pelmora::test
