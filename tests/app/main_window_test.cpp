// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "panel/monitor_dlg.h"
#include "rx/rx_ctrl_dlg.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/scripted_prompter.h"
#include "widgets/led.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;
using Bytes = std::vector<std::uint8_t>;

// The board's own start-up traffic happens well before this time on the virtual clock, so tests
// that sleep up to it get a normal start and then a faulty board.
constexpr double kFaultFromMs = 5000;
// The product is 86,400,000, which still fits a 32-bit int of milliseconds.
constexpr int kNeverMs = 24 * 3600 * 1000; // a poll period that never elapses: tests tick by hand

// The main window on virtual boards, its poll ticked by hand.
class MainWindow : public ::testing::Test {
protected:
    // Builds the bench first, then a dialog on its backend, clock and traces, and runs the
    // dialog's initialisation. That reads identities but only posts the first Refresh, so a test
    // that needs rows, or wants ticks to poll, must call processEvents() afterwards.
    void start(std::vector<BoardKind> boards, std::vector<emu::BoardFault> faults = {},
               int pollPeriodMs = kNeverMs, ControllerChoice choice = {})
    {
        bench = std::make_unique<VirtualBench>(simulate(std::move(boards), std::move(faults)));
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        env.pollPeriodMs = pollPeriodMs;
        env.choice = std::move(choice);
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->onInitDialog();
    }

    // The codes of the requests written to a device, in order.
    std::vector<int> requests(const std::vector<WireEvent>& wire, int device)
    {
        // The log also holds traffic in the other direction and of the other board, so both mark
        // and device are filtered. Kind 2 with code 11 becomes 211; the decimal form stays
        // unambiguous while codes are below 100.
        std::vector<int> codes;
        for (const WireEvent& e : wire)
            if (e.mark == '>' && e.device == device)
                codes.push_back(e.bytes[1] * 100 + e.bytes[2]); // kind and code: 105 is query 5
        return codes;
    }

    void click(int id) { dlg->control<QPushButton>(id)->click(); }
    QLabel* note() const { return dlg->control<QLabel>(CPelmoraDlg::kDiscoveryNote); }

    // One poll tick every 200 ms of the clock.
    void tickFor(double ms)
    {
        // The end is fixed on entry, and each pass sleeps only what its tick left of the 200 ms,
        // so ticks start evenly however long replies take. tickFor(800) ticks at 0, 200, 400 and
        // 600 and returns at 800. A span that is not a multiple of 200 overshoots: 500 ticks at 0,
        // 200 and 400 and returns at 600.
        for (const double end = bench->clock.nowMs() + ms; bench->clock.nowMs() < end;) {
            const double tickStart = bench->clock.nowMs();
            dlg->onTimer();
            bench->clock.sleepMs(tickStart + 200 - bench->clock.nowMs());
        }
    }

    // Members are destroyed in reverse order, so the dialog goes before the bench and the prompter
    // it was built on. Keep it declared last.
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<CPelmoraDlg> dlg;
};

// The wire log is taken twice, before and after the event loop runs, which is what separates the
// requests made inside onInitDialog() from those of the posted Refresh.
TEST_F(MainWindow, StartsBothPanelsReadsIdentitiesThenRefreshesAfterInitialisation)
{
    start({BoardKind::Receiver, BoardKind::Transmitter});
    EXPECT_EQ(dlg->windowTitle(), "Morvane Controls");
    EXPECT_TRUE(dlg->pollRunning());
    EXPECT_TRUE(dlg->m_pRxCtrlDlg->isVisible());
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_FALSE(dlg->m_pMonitorDlg->isVisible());
    EXPECT_EQ(dlg->m_pRxCtrlDlg->windowTitle(), "Rx Controls");
    EXPECT_EQ(dlg->m_pTxCtrlDlg->windowTitle(), "Tx Controls");

    // Discovery, then serial and firmware of each board; no row read yet.
    auto wire = bench->takeWire();
    EXPECT_EQ(requests(wire, 0), (std::vector<int>{104, 106, 107}));
    EXPECT_EQ(requests(wire, 1), (std::vector<int>{104, 106, 107}));

    const auto line = [&](BoardPanel* panel, int id) { return panel->control<QLabel>(id)->text(); };
    EXPECT_EQ(line(dlg->m_pRxCtrlDlg, panel_id::kHardwareLine), "HW 3032333100");
    EXPECT_EQ(line(dlg->m_pTxCtrlDlg, panel_id::kFirmwareLine), "FW 1.4.7 ");
    EXPECT_EQ(line(dlg->m_pTxCtrlDlg, panel_id::kSoftwareLine), "SW 1.92.0.0");

    // The posted Refresh: rows, dirty flag, automatic band on each board,
    // and the rows with the flag sent straight back.
    QApplication::processEvents();
    // takeWire() empties the log as it returns it, so the discovery and identity requests checked
    // above do not show up again here.
    wire = bench->takeWire();
    EXPECT_EQ(requests(wire, 0), (std::vector<int>{101, 109, 111, 201, 211}));
    EXPECT_EQ(requests(wire, 1), (std::vector<int>{101, 109, 111, 201, 211}));
    // The same byte appears as the fifth value, 9e, in the row trace that
    // RefreshTracesTheRowsTheReceiverPanelGets looks for.
    EXPECT_EQ(dlg->m_pRxCtrlDlg->receivedImage()[4], 0x9E);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(MainWindow, EveryTickReadsBothBoardsAnalogRecords)
{
    start({BoardKind::Receiver, BoardKind::Transmitter});
    // Runs the posted Refresh. Ticks are skipped until it has run, so without this line the two
    // onTimer() calls would put no request on the wire.
    QApplication::processEvents();
    (void)bench->takeWire();
    dlg->onTimer();
    dlg->onTimer();
    const auto wire = bench->takeWire();
    EXPECT_EQ(requests(wire, 0), (std::vector<int>{105, 105}));
    EXPECT_EQ(requests(wire, 1), (std::vector<int>{105, 105}));
}

// No tick comes while one runs, a box inside it included; the next is armed
// when it ends, due a period after it began.
TEST_F(MainWindow, NoTickIsArmedWhileOneRuns)
{
    start({BoardKind::Receiver, BoardKind::Transmitter}, {{0, {FaultKind::Short, kFaultFromMs}}}, 200);
    QApplication::processEvents(); // the start-up read-back, before which ticks wait
    bench->clock.sleepMs(kFaultFromMs);
    // Starts as true so that the test also fails if the box, and with it the callback, never
    // comes.
    bool armedDuringTheTick = true;
    // The callback runs while the box is open, which is inside the tick, so it sees the timer as
    // nested code would. The answer Ok then lets the tick finish.
    prompter.script(PromptAnswer::Ok, [&] { armedDuringTheTick = dlg->pollRunning(); });
    dlg->onTimer();
    EXPECT_EQ(prompter.asked().back().text, "ReadAD: Read A/D Failed");
    EXPECT_FALSE(armedDuringTheTick);
    EXPECT_TRUE(dlg->pollRunning());
    // The wait is the 200 ms period less the time the tick itself took. It can therefore not
    // exceed 200, and a value above 50 means the tick used less than 150 ms.
    EXPECT_GT(dlg->msToNextTick(), 50);
    EXPECT_LE(dlg->msToNextTick(), 200);
}

// The poll keeps its period as a window timer does: each tick is due a period
// after the one before began. One that runs past that is followed at once by
// a single tick, never by a burst that makes up for the missed ones.
class PollPeriod : public MainWindow {
protected:
    static constexpr int kPeriodMs = 200;

    // Both boards, the faults from kFaultFromMs on, which the clock has reached.
    void startWith(emu::BoardFault fault)
    {
        start({BoardKind::Receiver, BoardKind::Transmitter}, {fault}, kPeriodMs);
        QApplication::processEvents(); // the start-up read-back
        // Sleeps the full span on top of the time start-up took, so the clock is past the fault's
        // start whatever the start-up cost.
        bench->clock.sleepMs(kFaultFromMs);
        (void)bench->takeWire();
    }

    // Runs `count` ticks, each as the timer fires it: when it is due on the
    // virtual clock. Returns when each asked for the receiver's analog record.
    std::vector<double> receiverPolls(int count)
    {
        // The dialog is asked for the wait before each tick, so the times recorded follow its own
        // schedule and not one made up by the test.
        for (int tick = 0; tick < count; ++tick) {
            bench->clock.sleepMs(dlg->msToNextTick());
            dlg->onTimer();
            tickEnds.push_back(bench->clock.nowMs());
        }
        std::vector<double> times;
        // The receiver is asked before the transmitter in a tick, so the time of its request
        // stands for the start of the tick. The transmitter's events are dropped here.
        for (const WireEvent& e : bench->takeWire())
            if (e.mark == '>' && e.device == 0) {
                EXPECT_EQ(e.bytes[1] * 100 + e.bytes[2], 105); // nothing but the poll
                times.push_back(e.ms);
            }
        return times;
    }

    // Entry i belongs to the same tick as entry i of the returned polls. Ends pile up across
    // calls, so that pairing holds for one receiverPolls() call per test.
    std::vector<double> tickEnds;
};

TEST_F(PollPeriod, TicksShorterThanThePeriodKeepIt)
{
    // Every read from the silent transmitter waits out its reply bound.
    startWith({1, {FaultKind::Silent, kFaultFromMs}});
    const std::vector<double> polls = receiverPolls(4);
    ASSERT_EQ(polls.size(), 4U);
    for (std::size_t i = 1; i < polls.size(); ++i) {
        // Guards the check below it: the ticks must really take time. If the period were counted
        // from a tick's end, a tick of over 100 ms would put the polls more than 300 ms apart
        // instead of 200.
        EXPECT_GT(tickEnds[i - 1] - polls[i - 1], 100) << "tick " << i - 1 << " waited for the transmitter";
        EXPECT_NEAR(polls[i] - polls[i - 1], kPeriodMs, 1) << "tick " << i;
    }
}

TEST_F(PollPeriod, ATickLongerThanThePeriodIsFollowedAtOnceByOneTick)
{
    // The receiver's first short reply opens a box, which is read for 350 ms.
    startWith({0, {FaultKind::Short, kFaultFromMs}});
    // 350 ms is longer than the 200 ms period, so the next tick falls due while the box is still
    // open.
    prompter.script(PromptAnswer::Ok, [&] { bench->clock.sleepMs(350); });
    const std::vector<double> polls = receiverPolls(3);
    ASSERT_EQ(polls.size(), 3U);
    // The fault has no end time, so later replies are short as well, yet three ticks open a single
    // box.
    EXPECT_EQ(prompter.asked().size(), 1U);
    EXPECT_GT(tickEnds[0] - polls[0], 350);
    EXPECT_NEAR(polls[1], tickEnds[0], 1);          // at once after the long tick
    // With the first tick at 0 and ending near 350, the second comes near 350 and the third near
    // 550. A schedule that caught up on missed ticks would have put the third at 400.
    EXPECT_NEAR(polls[2] - polls[1], kPeriodMs, 1); // then a period after that one began
}

TEST_F(MainWindow, WithOneBoardTheOtherPanelStaysHiddenAndItsLaunchButtonDoesNothing)
{
    for (BoardKind present : {BoardKind::Receiver, BoardKind::Transmitter}) {
        start({present});
        const bool rx = present == BoardKind::Receiver;
        // The two panel pointers have different class types and neither converts to the other, so
        // one side is cast to the common base to give the conditional expression a type.
        BoardPanel* shown = rx ? static_cast<BoardPanel*>(dlg->m_pRxCtrlDlg) : dlg->m_pTxCtrlDlg;
        BoardPanel* absent = rx ? static_cast<BoardPanel*>(dlg->m_pTxCtrlDlg) : dlg->m_pRxCtrlDlg;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(absent->isVisible());
        click(rx ? CPelmoraDlg::kLaunchTx : CPelmoraDlg::kLaunchRx);
        EXPECT_FALSE(absent->isVisible());
        EXPECT_TRUE(dlg->pollRunning());
        EXPECT_TRUE(prompter.asked().empty());
    }
}

TEST_F(MainWindow, WithoutControllersSaysSoOnceAndDoesNotPoll)
{
    start({BoardKind::Other});
    const std::string why =
        "no HID device has vendor id 04d8 (1 HID interface found; controllers with another "
        "vendor id need --vendor-id)";
    // Comparing the whole list, not just its last entry, also proves that no second box was
    // opened.
    EXPECT_EQ(prompter.asked(), (std::vector<AskedPrompt>{
                                    {QString::fromStdString("Neither Rx nor Tx Devices Detected\n\n" + why),
                                     PromptButtons::Ok}}));
    EXPECT_EQ(note()->text().toStdString(), why);
    EXPECT_FALSE(dlg->pollRunning());
    // With no board at all both launch buttons must do nothing: no panel appears, and the count
    // below shows that no further box does either.
    click(CPelmoraDlg::kLaunchRx);
    click(CPelmoraDlg::kLaunchTx);
    EXPECT_FALSE(dlg->m_pRxCtrlDlg->isVisible());
    EXPECT_FALSE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_EQ(prompter.asked().size(), 1U);
}

TEST_F(MainWindow, ControllersThatCannotBeOpenedAreNamedWithTheWayToGrantAccess)
{
    // The first number of a fault is the device index. The unrelated interface takes index 0, so
    // the boards are 1 and 2, which is also how the box numbers them.
    start({BoardKind::Other, BoardKind::Receiver, BoardKind::Transmitter},
          {{1, {FaultKind::Denied, 0}}, {2, {FaultKind::Denied, 0}}});
    ASSERT_EQ(prompter.asked().size(), 1U);
    const QString box = prompter.asked()[0].text;
    EXPECT_TRUE(box.startsWith("Neither Rx nor Tx Devices Detected\n\n#1 sim:1: cannot be opened: Permission "
                               "denied\n#2 sim:2: cannot be opened: Permission denied\n"))
        << box.toStdString();
    // PELMORA_UDEV_RULE is a string literal macro joined to its neighbours by the compiler, so the
    // expected path follows the build's setting.
    EXPECT_TRUE(box.contains("udev rule " PELMORA_UDEV_RULE ",")) << box.toStdString();
    EXPECT_FALSE(box.contains("build/")) << "advice never points into a build tree";
    EXPECT_TRUE(box.contains("sudo udevadm control --reload && sudo udevadm trigger")) << box.toStdString();
    // The main window keeps saying it, readably, while no board is present.
    dlg->show();
    EXPECT_TRUE(note()->isVisible());
    // The note carries the reason without the headline, so it has to match the tail of the box's
    // text.
    EXPECT_EQ(box.endsWith(note()->text()), true);
    EXPECT_TRUE(note()->accessibleName().isEmpty()); // the text is what a screen reader reads
    // The window must be tall enough for the wrapped advice; otherwise the note would count as
    // visible and still be cut off.
    EXPECT_GE(dlg->height(), note()->geometry().bottom());
    EXPECT_TRUE(bench->takeWrites().empty());
}

TEST_F(MainWindow, TheReasonGoesWhenABoardIsPluggedIn)
{
    // Unplugged from time 0, the receiver is missing at discovery and comes back at 3000 ms.
    start({BoardKind::Receiver}, {{0, {FaultKind::Unplug, 0}}, {0, {FaultKind::Replug, 3000}}});
    dlg->show();
    // Measured while the note is shown, to prove later that hiding it also gives its space back.
    const int withNote = dlg->height();
    EXPECT_TRUE(note()->isVisible());
    bench->clock.sleepMs(3000);
    dlg->lookForBoards();
    EXPECT_TRUE(dlg->session().present(eCT_RX));
    EXPECT_FALSE(note()->isVisible());
    EXPECT_LT(dlg->height(), withNote);
}

TEST_F(MainWindow, WithABoardPresentNoReasonIsShown)
{
    start({BoardKind::Receiver});
    // A child of a hidden window is never visible in Qt, so without showing the dialog the check
    // below would pass whatever the note does.
    dlg->show();
    EXPECT_FALSE(note()->isVisible());
}

TEST_F(MainWindow, SerialNumbersChooseTheKit)
{
    // Two complete kits, with the second one asked for. Serial numbers here end in the device
    // index plus one, so RX10233 is device 2 and TX10234 device 3, while the first boards found
    // would be 0 and 1.
    start({BoardKind::Receiver, BoardKind::Transmitter, BoardKind::Receiver, BoardKind::Transmitter}, {},
          kNeverMs, {"RX10233", "TX10234"});
    EXPECT_EQ(dlg->session().link(eCT_RX).deviceIndex, 2);
    EXPECT_EQ(dlg->session().link(eCT_TX).deviceIndex, 3);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(MainWindow, ASerialNumberThatMatchesNothingNamesTheOnesFound)
{
    start({BoardKind::Receiver, BoardKind::Transmitter, BoardKind::Receiver}, {}, kNeverMs, {"RX99999", ""});
    // An unmatched serial number must not fall back to another receiver, though two are connected.
    // The transmitter is not held up by it and opens as usual.
    EXPECT_FALSE(dlg->session().present(eCT_RX));
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_EQ(
        prompter.asked(),
        (std::vector<AskedPrompt>{{"no receiver has serial number RX99999; receivers found: RX10231, RX10233",
                                   PromptButtons::Ok}}));
}

TEST_F(MainWindow, LaunchShowsAHiddenPanelAgainUnchanged)
{
    start({BoardKind::Receiver, BoardKind::Transmitter});
    QApplication::processEvents();
    // A copy taken after the start-up read-back, so the comparison below is with what the panel
    // held before it was hidden.
    const RowImage rows = dlg->m_pTxCtrlDlg->receivedImage();
    dlg->m_pTxCtrlDlg->hide();
    click(CPelmoraDlg::kLaunchTx);
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->isVisible());
    EXPECT_EQ(dlg->m_pTxCtrlDlg->receivedImage(), rows);
    EXPECT_EQ(dlg->m_pTxCtrlDlg->control<QLabel>(panel_id::kSoftwareLine)->text(), "SW 1.92.0.0");
}

TEST_F(MainWindow, AnUnpluggedReceiverClosesItsPanelWhileTheTransmitterIsStillPolled)
{
    start({BoardKind::Receiver, BoardKind::Transmitter}, {{0, {FaultKind::Unplug, kFaultFromMs}}});
    QApplication::processEvents();
    bench->clock.sleepMs(kFaultFromMs);
    (void)bench->takeWire();

    dlg->onTimer();
    // Both boxes come from one tick: first the failed write, then the loss of the connection that
    // it leads to.
    EXPECT_EQ(prompter.asked(),
              (std::vector<AskedPrompt>{
                  {"GUIDlgWriteReport: Can't write to device (Result: 19)!", PromptButtons::Ok},
                  {"Connection to Rx Controller Lost", PromptButtons::Ok}}));
    EXPECT_FALSE(dlg->m_pRxCtrlDlg->isVisible());
    click(CPelmoraDlg::kLaunchRx);
    EXPECT_FALSE(dlg->m_pRxCtrlDlg->isVisible());

    dlg->onTimer();
    const auto wire = bench->takeWire();
    // The log spans both ticks. Two transmitter requests show that the first tick went on to the
    // other board after the receiver's boxes, and the receiver's failed write leaves no request in
    // the log.
    EXPECT_EQ(requests(wire, 1), (std::vector<int>{105, 105}));
    EXPECT_TRUE(requests(wire, 0).empty());
    EXPECT_EQ(prompter.asked().size(), 2U);
}

TEST_F(MainWindow, APanelCommandsBoxHoldsThePollOffBothBoards)
{
    start({BoardKind::Receiver, BoardKind::Transmitter}, {{0, {FaultKind::Silent, kFaultFromMs}}});
    QApplication::processEvents();
    bench->clock.sleepMs(kFaultFromMs);
    (void)bench->takeWire();
    prompter.script(PromptAnswer::Ok, [&] {
        (void)bench->takeWire();
        dlg->onTimer(); // a tick inside the box's nested loop
        EXPECT_TRUE(bench->takeWrites().empty());
    });
    dlg->m_pRxCtrlDlg->control<QPushButton>(panel_id::kRefresh)->click();
    EXPECT_EQ(prompter.asked().front().text, "ReadReport returned with error");
    // Proves that the scripted callback was used up. Had no box opened, the expectation inside it
    // would have been skipped without a failure.
    EXPECT_EQ(prompter.pending(), 0U);
}

// The start-up as it happens: the reports written ("#0 104": device 0,
// kind 1, code 4) and the panels' first paints, in order.
class StartUpLog final : public QObject {
public:
    // Takes the fixture's pointer by reference because the log is created before start(), when
    // there is no bench yet. The log must not outlive the fixture; as a local of the test body it
    // does not.
    explicit StartUpLog(std::unique_ptr<VirtualBench>& bench) : m_bench(bench)
    {
        // Filters the whole application, since the panels do not exist yet and cannot be watched
        // one by one. Qt drops the filter when this object is destroyed.
        QApplication::instance()->installEventFilter(this);
    }

    std::vector<std::string> take()
    {
        // Picks up the requests written since the last paint, which would otherwise be missing
        // from the end of the list.
        drainWire();
        return std::exchange(lines, {});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* panel = qobject_cast<BoardPanel*>(watched);
        // The insert comes last in the condition on purpose: short-circuiting keeps other events
        // from marking a panel as painted. It reports success once per panel, so repaints are
        // ignored.
        if (event->type() == QEvent::Paint && panel && m_painted.insert(watched).second) {
            // Requests already on the wire are listed before the paint is, which keeps the two
            // sources in the order they happened.
            drainWire();
            lines.push_back(panel->chipType() == eCT_RX ? "rx painted" : "tx painted");
        }
        // Passes the event on, so that watching does not keep a panel from painting.
        return QObject::eventFilter(watched, event);
    }

private:
    void drainWire()
    {
        // Events can reach the filter before start() has made the bench.
        if (!m_bench)
            return;
        for (const WireEvent& e : m_bench->takeWire())
            if (e.mark == '>')
                lines.push_back("#" + std::to_string(e.device) + " " +
                                std::to_string(e.bytes[1] * 100 + e.bytes[2]));
    }

    std::unique_ptr<VirtualBench>& m_bench;
    std::set<QObject*> m_painted;
    std::vector<std::string> lines;
};

TEST_F(MainWindow, PaintsBothPanelsBeforeTheStartUpReadBackAndPollsOnlyAfterIt)
{
    StartUpLog log(bench);
    start({BoardKind::Receiver, BoardKind::Transmitter});
    // If this tick were not skipped, a 105 would stand between the identities and the first paint
    // in the list below.
    dlg->onTimer(); // a tick before the read-back has run is skipped
    QApplication::processEvents();
    dlg->onTimer();
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "#0 104",     "#1 104",                                   // discovery
                              "#0 106",     "#0 107",     "#1 106", "#1 107",           // identities
                              "rx painted", "tx painted",                               // both panels
                              "#0 101",     "#0 109",     "#0 111", "#0 201", "#0 211", // Refresh
                              "#1 101",     "#1 109",     "#1 111", "#1 201", "#1 211",
                              "#0 105",     "#1 105", // the first poll
                          }));
}

TEST_F(MainWindow, RefreshTracesTheRowsTheReceiverPanelGets)
{
    start({BoardKind::Receiver});
    QApplication::processEvents();
    const auto& traces = bench->traces.lines;
    // The search is for one whole trace entry, so the trailing space and both line ends are part
    // of what must match.
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        "CPelmoraDlg::ChipRowsRcvd 00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75 00 \n\n"),
              traces.end());
}

struct OldReadoutsCase {
    const char* name;
    FaultKind fault;
    bool recordsStop; // late replies are still read, a tick late
    std::vector<std::string> messages;
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OldReadouts : public MainWindow, public ::testing::WithParamInterface<OldReadoutsCase> {
protected:
    // Every readout of the panel: temperatures, rails, band, lamps.
    static constexpr int kReadouts[] = {
        panel_id::kBoardTemperature, panel_id::kBgaTemperature, panel_id::kPower5V,     panel_id::kPower4V0,
        panel_id::kPower3V3,         panel_id::kPower2V7,       panel_id::kPower1V5,    rx_id::kBandText,
        panel_id::kSynthHighLamp,    panel_id::kSynthLockLamp,  panel_id::kSynthLowLamp};
    static constexpr int kLamps[] = {panel_id::kSynthHighLamp, panel_id::kSynthLockLamp,
                                     panel_id::kSynthLowLamp};

    // Whether the receiver's readouts show as old, checked for consistency:
    // each greyed and read as unavailable, no lamp lit or read as known, the
    // age line and the main window saying since when.
    bool receiverOld()
    {
        BoardPanel& panel = *dlg->m_pRxCtrlDlg;
        // The first readout decides which state is expected, and the loops then hold everything
        // else to it. A panel greyed only in part fails here, whichever state is returned.
        const bool old = !panel.widget(kReadouts[0])->isEnabled();
        for (const int id : kReadouts) {
            EXPECT_EQ(panel.widget(id)->isEnabled(), !old) << id;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(panel.widget(id))->state().disabled, old) << id;
        }
        for (const int id : kLamps) {
            const auto* lamp = panel.control<CLed>(id);
            const QString read =
                QAccessible::queryAccessibleInterface(panel.widget(id))->text(QAccessible::Name);
            if (old) {
                // mode() is the state set on the lamp and shownMode() the one drawn. They part
                // while the readouts are old, so a lamp last set to On must not look lit.
                EXPECT_EQ(lamp->shownMode(), LedMode::Disabled) << id;
                EXPECT_EQ(read, "Unknown") << id;
            } else {
                EXPECT_EQ(lamp->shownMode(), lamp->mode()) << id;
                EXPECT_EQ(read, lamp->mode() == LedMode::On ? "On" : "Dim") << id;
            }
        }
        const QString age = panel.control<QLabel>(panel_id::kReadoutAgeLine)->text();
        const QRegularExpression lastRecord(QStringLiteral("^Last record (\\d\\d:\\d\\d:\\d\\d)$"));
        const QRegularExpressionMatch since = lastRecord.match(age);
        EXPECT_TRUE(old ? since.hasMatch() : age.isEmpty()) << age.toStdString();
        const QString news = dlg->control<QLabel>(CPelmoraDlg::kBoardNews)->text();
        // The main window must give the same time as the panel's age line. With the readouts
        // current, both texts are empty.
        EXPECT_EQ(news, old ? "Rx: no answer since " + since.captured(1) : QString()) << news.toStdString();
        return old;
    }
};

TEST_P(OldReadouts, GreyAfterASecondWithoutAValidRecordAndClearWhenRecordsComeAgain)
{
    const OldReadoutsCase& c = GetParam();
    // The third value ends the fault, so it lasts from 5000 to 7000 ms and recovery can be seen in
    // the same run.
    start({BoardKind::Receiver, BoardKind::Transmitter}, {{0, {c.fault, kFaultFromMs, kFaultFromMs + 2000}}});
    QApplication::processEvents();
    tickFor(kFaultFromMs - bench->clock.nowMs());
    (void)bench->takeWire();
    EXPECT_FALSE(receiverOld());
    EXPECT_EQ(dlg->m_pRxCtrlDlg->control<CLed>(panel_id::kSynthLockLamp)->mode(), LedMode::On)
        << "Lock is lit";

    // The last good record came one tick before the fault was met, so the final tick of this span
    // sees it about 800 ms old. The next 600 ms bring ages of about 1000, 1200 and 1400, past the
    // one-second limit.
    tickFor(800);
    EXPECT_FALSE(receiverOld()) << "not yet a second";
    tickFor(600);
    EXPECT_EQ(receiverOld(), c.recordsStop);
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->widget(panel_id::kBoardTemperature)->isEnabled())
        << "the transmitter's records still come";
    EXPECT_TRUE(dlg->m_pTxCtrlDlg->widget(panel_id::kSynthLockLamp)->isEnabled());

    // This starts about 1400 ms into the fault and ticks on to about 2200, so its last ticks fall
    // after the 2000 ms fault and get valid records again.
    tickFor(1000); // the fault is over
    EXPECT_FALSE(receiverOld());

    std::vector<std::string> shown;
    for (const AskedPrompt& p : prompter.asked())
        shown.push_back(p.text.toStdString());
    // Covers the whole run: a fault that spoils many records in a row still gives at most the one
    // box listed for its case.
    EXPECT_EQ(shown, c.messages);
    const auto wire = bench->takeWire();
    // Going old and recovering must not cause a Refresh or any other request to either board.
    for (const int device : {0, 1})
        for (const int code : requests(wire, device))
            EXPECT_EQ(code, 105) << "only polls on the wire";
}

INSTANTIATE_TEST_SUITE_P(Faults, OldReadouts,
                         ::testing::Values(OldReadoutsCase{"silent", FaultKind::Silent, true, {}},
                                           OldReadoutsCase{"mismatch", FaultKind::Mismatch, true, {}},
                                           OldReadoutsCase{
                                               "short", FaultKind::Short, true, {"ReadAD: Read A/D Failed"}},
                                           OldReadoutsCase{"late", FaultKind::Late, false, {}}),
                         CaseName{});

} // namespace
} // namespace pelmora::test
