// SPDX-License-Identifier: MIT
// The change journal in the windows: a board that comes back without the
// settings last sent to it is offered them, never sent them by itself; the
// History window lists a board's changes and undoes one; the live plot marks
// each change beside the lock changes.
#include "app/remote_port.h"
#include "base/text_format.h"
#include "history/history_window.h"
#include "history/restore_offer.h"
#include "journal/journal_store.h"
#include "panel_bench.h"
#include "plot/live_plot_window.h"
#include "plot/strip_chart.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;
using emu::FaultKind;

constexpr double kUnplugMs = 60'000; // the receiver is lost, and power-cycled by the replug
constexpr double kReplugMs = 62'000;

remote::RemotePortSettings anyFreePort()
{
    remote::RemotePortSettings settings;
    settings.listen.port = 0;
    return settings;
}

// Both boards with a journal of their own, the receiver unplugged and
// plugged back in later, and the remote port served.
class JournalledKit {
public:
    JournalledKit()
        : dir(fs::temp_directory_path() /
              ("pelmora-history-" + std::to_string(::getpid()) + "-" + std::to_string(++s_kits))),
          b(true, {{0, {FaultKind::Unplug, kUnplugMs}}, {0, {FaultKind::Replug, kReplugMs}}}, anyFreePort(),
            std::nullopt, dir / "journal")
    {
        (void)b.writes();
    }
    ~JournalledKit() { fs::remove_all(dir); }

    // The receiver's IF attenuation moved to another entry.
    void changeRxAtten(int index)
    {
        b.choose(b.rx(), rx_id::kIfAttenList, index);
        (void)b.writes();
    }

    void replugReceiver()
    {
        b.bench->clock.sleepMs(kUnplugMs - b.bench->clock.nowMs());
        b.dlg->onTimer();
        ASSERT_FALSE(b.rx().isVisible()) << "the lost board's panel closes";
        b.bench->clock.sleepMs(kReplugMs - b.bench->clock.nowMs());
        b.dlg->lookForBoards();
        QApplication::processEvents(); // its Refresh
        ASSERT_TRUE(b.rx().isVisible());
        (void)b.writes(); // the Refresh's reads
    }

    RestoreOffer* offer() { return b.rx().findChild<RestoreOffer*>(); }

    HistoryWindow& history(BoardPanel& panel)
    {
        for (QAction* action : panel.actions())
            if (action->text() == QStringLiteral("History..."))
                action->trigger();
        auto* window = panel.findChild<HistoryWindow*>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static inline int s_kits = 0;
    const fs::path dir;
    PanelBench b;
};

// The offer names the fields the board lost and waits for an answer; a
// board that comes back with what was sent to it (it was saved) is not asked
// about.
TEST(History, AReturningBoardIsOfferedWhatItLostAndOnlyRestoreSendsIt)
{
    enum class Answer { Restore, Keep, NotAsked };
    for (const Answer answer : {Answer::Restore, Answer::Keep, Answer::NotAsked}) {
        SCOPED_TRACE(static_cast<int>(answer));
        JournalledKit k;
        PanelBench& b = k.b;
        const int shown = b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentIndex();
        k.changeRxAtten(shown == 3 ? 4 : 3);
        const SendImage sent = b.rx().sendImage();
        if (answer == Answer::NotAsked) {
            b.click(b.rx(), panel_id::kSave);
            (void)b.writes();
        }
        k.replugReceiver();
        if (answer == Answer::NotAsked) {
            EXPECT_EQ(k.offer(), nullptr);
            EXPECT_EQ(b.rx().sendImage(), sent);
            continue;
        }
        RestoreOffer* offer = k.offer();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_FALSE(offer->isModal());
        ASSERT_EQ(offer->lost().fields.size(), 1U);
        EXPECT_EQ(offer->lost().fields[0].field, "ifAtten");
        EXPECT_EQ(offer->control<QTableWidget>(RestoreOffer::kTable)->item(0, 0)->text(),
                  QStringLiteral("ifAtten"));
        EXPECT_NE(b.rx().sendImage(), sent) << "the panel shows what the board holds";
        EXPECT_TRUE(b.writes().empty()) << "nothing is sent before an answer";

        offer->control<QPushButton>(answer == Answer::Restore ? RestoreOffer::kRestore : RestoreOffer::kKeep)
            ->click();
        EXPECT_FALSE(offer->isVisible());
        if (answer == Answer::Restore) {
            EXPECT_EQ(b.writes(), (std::vector<std::string>{"rx rows " + spacedHex(sent), "rx auto 1"}));
            EXPECT_EQ(b.rx().sendImage(), sent);
            EXPECT_EQ(k.history(b.rx()).entries().front().source, ChangeSource::Restore);
        } else {
            EXPECT_TRUE(b.writes().empty());
            EXPECT_NE(b.rx().sendImage(), sent);
        }
    }
}

// The offer lists what the board still lacks: a change sent meanwhile that
// puts a lost field back takes it off the list, and the offer goes with the last.
TEST(History, TheOfferFollowsChangesSentMeanwhile)
{
    JournalledKit k;
    PanelBench& b = k.b;
    const int shown = b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentIndex();
    const int changed = shown == 3 ? 4 : 3;
    k.changeRxAtten(changed);
    k.replugReceiver();
    ASSERT_NE(k.offer(), nullptr);
    ASSERT_EQ(k.offer()->lost().fields.size(), 1U);
    k.changeRxAtten(changed); // by hand, what Restore would have sent
    EXPECT_TRUE(k.offer() == nullptr || !k.offer()->isVisible());
}

// Newest first; Undo sends the rows and flag from before the change
// selected, as a commit journalled as an undo, and the panel shows them.
TEST(History, ListsTheChangesNewestFirstAndUndoesTheOneSelected)
{
    JournalledKit k;
    PanelBench& b = k.b;
    auto* list = b.rx().control<QComboBox>(rx_id::kIfAttenList);
    const int first = list->currentIndex();
    k.changeRxAtten(first == 3 ? 4 : 3);
    k.changeRxAtten(first == 5 ? 6 : 5);
    b.click(b.rx(), panel_id::kSave);
    (void)b.writes();

    HistoryWindow& window = k.history(b.rx());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    ASSERT_EQ(window.entries().size(), 3U);
    EXPECT_EQ(window.entries()[0].kind, ChangeKind::Save);
    auto* table = window.control<QTableWidget>(HistoryWindow::kTable);
    // A screen reader reads each change from its cells.
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(cells->tableInterface(), nullptr);
    EXPECT_EQ(cells->tableInterface()->cellAt(0, 2)->text(QAccessible::Name),
              QStringLiteral("saved to non-volatile memory"));
    EXPECT_TRUE(cells->tableInterface()
                    ->cellAt(2, 2)
                    ->text(QAccessible::Name)
                    .startsWith(QStringLiteral("ifAtten ")));

    auto* undo = window.control<QPushButton>(HistoryWindow::kUndo);
    table->selectRow(0);
    EXPECT_FALSE(undo->isEnabled()) << "a save changed nothing";
    table->selectRow(2); // the first change
    ASSERT_TRUE(undo->isEnabled());
    const SendImage before = *window.entries()[2].rowsBefore;
    undo->click();
    EXPECT_EQ(b.writes(), (std::vector<std::string>{"rx rows " + spacedHex(before), "rx auto 1"}));
    EXPECT_EQ(b.rx().sendImage(), before);
    EXPECT_EQ(list->currentIndex(), first);
    ASSERT_EQ(window.entries().size(), 4U) << "the window lists the undo as it is journalled";
    EXPECT_EQ(window.entries()[0].source, ChangeSource::Undo);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("undo"));
}

// A script changes the transmitter through the program's remote port while
// the program owns the kit; the window undoes it.
TEST(History, AChangeFromPelmoraCliConnectIsUndoneInTheWindow)
{
    JournalledKit k;
    PanelBench& b = k.b;
    const SendImage before = b.tx().sendImage();
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((k.dir / "cli-state").string()));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(PELMORA_CLI),
              {QStringLiteral("--connect"), b.dlg->remotePort()->address(), QStringLiteral("set"),
               QStringLiteral("tx"), QStringLiteral("ifAtten=1")});
    // The program serves the client from its event loop meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 30'000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    ASSERT_NE(b.tx().sendImage(), before);
    (void)b.writes();

    HistoryWindow& window = k.history(b.tx());
    ASSERT_FALSE(window.entries().empty());
    EXPECT_EQ(window.entries()[0].source, ChangeSource::Remote);
    ASSERT_EQ(window.entries()[0].fields.size(), 1U);
    EXPECT_EQ(window.entries()[0].fields[0].field, "ifAtten");
    window.control<QTableWidget>(HistoryWindow::kTable)->selectRow(0);
    window.control<QPushButton>(HistoryWindow::kUndo)->click();
    EXPECT_EQ(b.writes(ChipType(eCT_TX)), (std::vector<std::string>{"rows " + spacedHex(before), "auto 1"}));
    EXPECT_EQ(b.tx().sendImage(), before);
}

// Each change is a tick on both charts, its board, source and fields in the
// tool tip, beside the lock changes; the newest is a line of text as well.
TEST(History, TheLivePlotMarksEachChangeWithItsSourceAndFields)
{
    JournalledKit k;
    PanelBench& b = k.b;
    LivePlotWindow& plot = b.dlg->livePlot();
    plot.show();
    k.changeRxAtten(b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentIndex() == 3 ? 4 : 3);
    b.bench->clock.sleepMs(LivePlotWindow::kRedrawPeriodMs);
    b.dlg->onTimer(); // a sample, and the redraw it allows
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));

    const StripChart& chart = plot.chart(0);
    std::vector<StripChart::Marker> ticks;
    for (const StripChart::Marker& marker : chart.markers())
        if (marker.tick)
            ticks.push_back(marker);
    ASSERT_EQ(ticks.size(), 1U);
    EXPECT_TRUE(ticks[0].toolTip.startsWith(QStringLiteral("Rx panel at ")))
        << ticks[0].toolTip.toStdString();
    EXPECT_TRUE(ticks[0].toolTip.contains(QStringLiteral(": ifAtten "))) << ticks[0].toolTip.toStdString();
    EXPECT_EQ(plot.chart(1).markers().size(), chart.markers().size());

    bool lastSentShown = false;
    for (const QLabel* label : plot.findChildren<QLabel*>())
        lastSentShown |= label->text() == QStringLiteral("Last change sent: ") + ticks[0].toolTip;
    EXPECT_TRUE(lastSentShown) << "a screen reader reads the newest change";

    // The tool tip is where the tick is drawn, and only there.
    int hits = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            hits += chart.toolTipAt(QPoint(x, y)) == ticks[0].toolTip ? 1 : 0;
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 20 * 20);
}

} // namespace
} // namespace pelmora::test
