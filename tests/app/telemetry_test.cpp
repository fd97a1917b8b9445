// SPDX-License-Identifier: MIT
#include "file_size_limit.h"
#include "panel_bench.h"
#include "plot/live_plot_window.h"
#include "plot/strip_chart.h"
#include "telemetry/telemetry_csv.h"
#include "tx/tx_panel_template.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWiGig6048 = 1; // "60.48 GHz": code 31, which wants band 7

std::vector<std::string> fileLines(const fs::path& path)
{
    // A file that cannot be opened gives no lines, so a missing log fails the line count and does
    // not throw.
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An analog reply on the wire: its board and record.
struct WireRecord {
    ChipType chip;
    ADRecord record;
};

class Telemetry : public ::testing::Test {
protected:
    Telemetry() : dir(fs::temp_directory_path() / ("pelmora-telemetry-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
    }
    ~Telemetry() override { fs::remove_all(dir); }

    // Ticks the poll `count` times, 200 ms apart; the records that crossed
    // the wire, in order.
    std::vector<WireRecord> tick(int count)
    {
        (void)b.bench->takeWire();
        for (int i = 0; i < count; ++i) {
            b.bench->clock.sleepMs(200);
            b.dlg->onTimer();
        }
        std::vector<WireRecord> records;
        // Replaced by each call and kept for expectOnlyThePollOnTheWire(), which therefore judges
        // the latest tick() alone and needs the same tick count.
        lastWire = b.bench->takeWire();
        for (const WireEvent& e : lastWire) {
            if (e.mark != '<' || e.bytes.at(1) != kCmdReadAD)
                continue;
            ADRecord record{};
            // Each value is two bytes, high byte first, after two leading bytes: value 3 sits in
            // bytes 8 and 9, and 0x01 0x2C there makes 300. A reply that is too short makes at()
            // throw.
            for (std::size_t i = 0; i < record.size(); ++i)
                record[i] = static_cast<std::uint16_t>(e.bytes.at(2 + 2 * i) << 8 | e.bytes.at(3 + 2 * i));
            records.push_back({e.device == 0 ? eCT_RX : eCT_TX, record});
        }
        return records;
    }

    // Every report written in the last ticks is a ReadAD query.
    void expectOnlyThePollOnTheWire(std::size_t ticks)
    {
        std::size_t writes = 0;
        for (const WireEvent& e : lastWire)
            if (e.mark == '>') {
                ++writes;
                EXPECT_EQ(e.bytes.at(kRequestKind), kKindQuery);
                EXPECT_EQ(e.bytes.at(kRequestCode), kCmdReadAD);
            }
        // Two boards, one query each per tick: 3 ticks must give 6. The count also catches a query
        // left out, which the checks in the loop cannot.
        EXPECT_EQ(writes, 2 * ticks);
    }

    QString syncResult() const { return b.dlg->control<QLabel>(CPelmoraDlg::kSyncResult)->text(); }

    // Opens the main window's context menu and picks an entry by its text;
    // `inDialog` then runs on the file dialog the entry opens.
    void pickFromMenu(const QString& entry, const std::function<void(QFileDialog&)>& inDialog = {})
    {
        QStringList offered;
        // Queued before the event is sent, because the menu runs a loop of its own until it
        // closes. The lambda is done by the time sendEvent() returns, so it can use the locals by
        // reference.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            QAction* picked = nullptr;
            for (QAction* action : menu->actions()) {
                offered << action->text().remove('&');
                if (action->text().remove('&') == entry)
                    picked = action;
            }
            menu->close();
            // The file dialog blocks trigger() until it is closed, so its handler is queued before
            // the trigger and runs inside it.
            if (inDialog)
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    ASSERT_TRUE(dialog) << "no file dialog opened";
                    inDialog(*dialog);
                });
            if (picked)
                picked->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), b.dlg->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b.dlg.get(), &event);
        EXPECT_TRUE(offered.contains(entry)) << offered.join(", ").toStdString();
    }

    void expectLogged(const fs::path& path, const std::vector<WireRecord>& records)
    {
        const auto lines = fileLines(path);
        ASSERT_EQ(lines.size(), records.size() + 1);
        EXPECT_EQ(lines[0], csvHeader());
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The sample is made with time 0, while the log holds the session's time, so the first
            // 24 characters, the time, are left out and the rest has to match exactly.
            const std::string expected = csvLine(sampleOf(0, records[i].chip, records[i].record));
            EXPECT_EQ(lines[i + 1].substr(24), expected.substr(24)) << "line " << i + 1;
            EXPECT_EQ(lines[i + 1].substr(0, 14), "1970-01-01T00:") << "the virtual clock from the epoch";
        }
    }

    const fs::path dir;
    PanelBench b;
    std::vector<WireEvent> lastWire;
};

TEST_F(Telemetry, TheLogHoldsEveryRecordThePollReadAsItCrossedTheWire)
{
    ASSERT_TRUE(b.dlg->startTelemetryLog(dir / "log.csv"));
    const auto records = tick(3);
    ASSERT_EQ(records.size(), 6U);
    // The log is still open here, so its lines have to reach the file by the time the ticks end.
    expectLogged(dir / "log.csv", records);
    expectOnlyThePollOnTheWire(3);
}

TEST_F(Telemetry, AFullDiskIsReportedOnceAndThePollGoesOn)
{
    ASSERT_TRUE(b.dlg->startTelemetryLog(dir / "full.csv"));
    std::vector<WireRecord> records;
    {
        // Room for the header and its newline and no more, so the first record's line is the one
        // that cannot be written. The limit object lives just for these ticks.
        const FileSizeLimit full(csvHeader().size() + 1);
        records = tick(3);
    }
    EXPECT_EQ(records.size(), 6U);
    EXPECT_TRUE(b.prompter.asked().empty());
    ASSERT_EQ(b.dlg->statusLine().messages().size(), 1U);
    EXPECT_EQ(b.dlg->statusLine().messages()[0].text.toStdString(),
              "Telemetry log " + (dir / "full.csv").string() +
                  ": writing failed (file too large); logging stopped");
    EXPECT_FALSE(b.dlg->telemetryLogging());
    // The receiver answers first in each tick, so the records run Rx, Tx, Rx, Tx, Rx, Tx and index
    // 4 is the receiver's latest, read after the log had stopped.
    EXPECT_EQ(b.rx().control<QLabel>(rx_id::kBandText)->text().toInt(), synthBandOf(records[4].record))
        << "the panels still get the records";
}

TEST_F(Telemetry, TheMenuStartsTheLogInAChosenFileAndStopsIt)
{
    const fs::path path = dir / "chosen.csv";
    pickFromMenu("Start Telemetry Log...", [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(path.string()));
        // QFileDialog's accept() is protected; called through QDialog it is public, and being
        // virtual it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept(); // as the Save button does
    });
    EXPECT_TRUE(b.dlg->telemetryLogging());
    const auto records = tick(2);
    pickFromMenu("Stop Telemetry Log");
    EXPECT_FALSE(b.dlg->telemetryLogging());
    (void)tick(2);
    // Two more ticks came after the stop; the file must still hold just the header and the four
    // records of the first two ticks, five lines.
    expectLogged(path, records);
}

TEST_F(Telemetry, SyncTellsThatBothBoardsLockedFromThePollsOwnRecords)
{
    b.click(b.rx(), panel_id::kSync);
    b.click(b.rx(), panel_id::kPlanWiGig);
    b.choose(b.rx(), panel_id::kSynthFreqList, kWiGig6048);
    EXPECT_EQ(syncResult(), "Checking Rx and Tx lock at 60.48 GHz...");
    (void)tick(1);
    EXPECT_EQ(syncResult(), "Rx and Tx locked at 60.48 GHz");
    // The verdict costs no requests of its own: the one tick after the change has the usual two
    // queries.
    expectOnlyThePollOnTheWire(1);
    const QLabel& result = *b.dlg->control<QLabel>(CPelmoraDlg::kSyncResult);
    EXPECT_TRUE(result.accessibleName().isEmpty()) << "the name follows the text";
    EXPECT_EQ(result.accessibleDescription(), "Sync lock check");
}

TEST_F(Telemetry, SyncTellsWhichBoardDidNotLockAfterFiveRecords)
{
    // The channel chosen below wants band 7, so a transmitter held in band 0 cannot lock and
    // reports Low, while the receiver still locks and is not named in the verdict.
    b.click(b.tx(), panel_id::kOverride);
    b.choose(b.tx(), tx_id::kSynthBandList, 0); // band 0, and automatic band off
    b.click(b.rx(), panel_id::kSync);
    b.click(b.rx(), panel_id::kPlanWiGig);
    b.choose(b.rx(), panel_id::kSynthFreqList, kWiGig6048);
    (void)tick(4);
    EXPECT_EQ(syncResult(), "Checking Rx and Tx lock at 60.48 GHz...");
    expectOnlyThePollOnTheWire(4);
    (void)tick(1);
    EXPECT_EQ(syncResult(), "Tx did not lock at 60.48 GHz (synthesizer Low)");
    expectOnlyThePollOnTheWire(1);
}

TEST_F(Telemetry, AChannelChosenWithoutSyncIsNotChecked)
{
    b.choose(b.rx(), panel_id::kSynthFreqList, kWiGig6048);
    (void)tick(5);
    EXPECT_EQ(syncResult(), "");
}

TEST_F(Telemetry, LivePlotRedrawsAtMostOncePerPeriodAndShowsTheCurrentValues)
{
    // The redraw expected below on exactly this tick needs the period to be a multiple of 200 ms.
    // A period of 500 would give 2 ticks, 400 ms, and no redraw yet.
    constexpr int kTicksPerRedraw = static_cast<int>(LivePlotWindow::kRedrawPeriodMs) / 200;
    (void)tick(10); // history from before the window opened
    b.dlg->showLivePlot();
    LivePlotWindow& plot = b.dlg->livePlot();
    ASSERT_TRUE(plot.isVisible());
    EXPECT_EQ(plot.redrawCount(), 1) << "drawn when shown";
    (void)tick(kTicksPerRedraw - 1);
    EXPECT_EQ(plot.redrawCount(), 1) << "not before a period has passed on the session clock";
    const auto records = tick(1);
    EXPECT_EQ(plot.redrawCount(), 2);
    const ADRecord& rx = records.front().record;
    // Pairs a plot column with the panel label of the same quantity, so the two windows must agree
    // on the whole text, rounding included.
    for (const auto& [column, id] :
         {std::pair{0, panel_id::kBoardTemperature}, std::pair{1, panel_id::kBgaTemperature},
          std::pair{2, panel_id::kPower5V}, std::pair{6, panel_id::kPower1V5}}) {
        QLabel* value = plot.currentValue(eCT_RX, static_cast<std::size_t>(column));
        EXPECT_EQ(value->text(), b.rx().control<QLabel>(id)->text()) << id;
        EXPECT_TRUE(value->accessibleName().isEmpty()) << "the name follows the text";
        EXPECT_TRUE(value->accessibleDescription().startsWith("Rx "))
            << value->accessibleDescription().toStdString();
    }
    EXPECT_EQ(plot.currentValue(eCT_RX, 7)->text().toInt(), synthBandOf(rx));
    EXPECT_EQ(plot.currentValue(eCT_TX, 8)->text(), "Lock");
    b.dlg->livePlot().hide();
    (void)tick(3 * kTicksPerRedraw);
    EXPECT_EQ(plot.redrawCount(), 2) << "nothing is drawn while hidden";
}

TEST_F(Telemetry, LivePlotOpensWithinItsScreen)
{
    b.dlg->showLivePlot();
    const LivePlotWindow& plot = b.dlg->livePlot();
    const QSize room = plot.screen()->availableGeometry().size();
    EXPECT_LE(plot.width(), room.width());
    EXPECT_LE(plot.height(), room.height());
    EXPECT_GE(plot.height(), plot.minimumSizeHint().height()) << "the charts and values still fit in it";
}

TEST_F(Telemetry, LivePlotMarksEveryChangeOfLockState)
{
    b.dlg->showLivePlot();
    (void)tick(5);
    EXPECT_TRUE(b.dlg->livePlot().chart(0).markers().empty());
    b.click(b.tx(), panel_id::kOverride);
    b.choose(b.tx(), tx_id::kSynthBandList, 7); // above the band the channel wants
    (void)tick(5);
    b.click(b.tx(), tx_id::kNormal);
    (void)tick(static_cast<int>(LivePlotWindow::kRedrawPeriodMs) / 200 + 1); // the plot has drawn since
    // Just the transmitter was changed, yet both charts carry its markers. Five ticks passed in
    // the High state and made one marker: there is one per change of state, not one per record.
    for (std::size_t chart = 0; chart < 2; ++chart) {
        const auto& markers = b.dlg->livePlot().chart(chart).markers();
        ASSERT_EQ(markers.size(), 2U);
        EXPECT_EQ(markers[0].caption, "Tx High");
        EXPECT_EQ(markers[1].caption, "Tx Lock");
        EXPECT_LT(markers[0].unixMs, markers[1].unixMs);
    }
    EXPECT_EQ(b.dlg->livePlot().currentValue(eCT_TX, 8)->text(), "Lock");
}

} // namespace
} // namespace pelmora::test
