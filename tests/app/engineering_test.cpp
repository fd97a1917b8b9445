// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "panel/monitor_dlg.h"
#include "rx/agc_debug.h"
#include "rx/rx_ctrl_dlg.h"
#include "session/virtual_video_skews.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/scripted_prompter.h"
#include "ui/trackbar.h"
#include "video/advanced_video.h"
#include "video/advanced_video_template.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// The transmitter's place in the list start() passes to simulate; the receiver is board 0.
constexpr int kTxBoard = 1;
// The HD I skew's trackbar.
const int kHdISkew = kSkewControls[2].trackbar;

// The main window on both virtual boards, with or without --engineering.
class Engineering : public ::testing::Test {
protected:
    // Builds the bench and the skews before the window, because the window's environment refers to
    // them. With videoReachable false the window gets no access to the skews, though the bench
    // still has them.
    void start(bool engineering, bool videoReachable = true)
    {
        bench = std::make_unique<VirtualBench>(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
        skews = std::make_unique<VirtualVideoSkews>(*bench->backend);
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        // A day between polls keeps the timer from firing during a test, so a test calls onTimer()
        // itself when it wants a record.
        env.pollPeriodMs = 24 * 3600 * 1000;
        env.engineering = engineering;
        env.videoSkews = videoReachable ? skews.get() : nullptr;
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->onInitDialog();
        // What opening the window put on the wire is taken and dropped right after this, so a
        // test's own takeWire returns only the traffic it caused.
        QApplication::processEvents(); // the panels' first Refresh
        (void)bench->takeWire();
    }

    QPushButton* button(BoardPanel* panel, int id) const { return panel->control<QPushButton>(id); }

    // Clicks a button that runs a modal window, and runs `inside` on that
    // window while its loop runs; `inside` must end the window.
    template <class Window> void whileOpen(QPushButton* opener, const std::function<void(Window&)>& inside)
    {
        bool ran = false;
        // The click below does not return until the modal window closes, so the callback is queued
        // first and runs inside that window's event loop. A modal window of another type is closed
        // here, since otherwise the click would never return and the test would hang.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* window = qobject_cast<Window*>(modal);
            ran = window != nullptr;
            if (window)
                inside(*window);
            else if (modal)
                modal->close();
        });
        opener->click();
        EXPECT_TRUE(ran) << "the window did not open";
    }

    // The analog values the receiver sent in its last reply to the poll.
    ADRecord lastReceiverRecord(const std::vector<WireEvent>& wire) const
    {
        ADRecord record{};
        // Each value is two bytes, high byte first, from byte 2 on: value 3 sits in bytes 8 and 9,
        // and 0x01 0x2C there gives 300. A later matching reply overwrites an earlier one; with no
        // match the record stays all zero.
        for (const WireEvent& e : wire)
            if (e.mark == '<' && e.device == 0 && e.bytes.at(1) == 5)
                for (std::size_t i = 0; i < record.size(); ++i)
                    record[i] =
                        static_cast<std::uint16_t>(e.bytes.at(2 + 2 * i) << 8 | e.bytes.at(3 + 2 * i));
        return record;
    }

    // Members are destroyed in reverse order, so the window goes before the skews, bench and
    // prompter it refers to. Keep dlg last.
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<VirtualVideoSkews> skews;
    std::unique_ptr<CPelmoraDlg> dlg;
};

TEST_F(Engineering, ByDefaultTheButtonsStayHiddenAndTheMonitorGetsNothing)
{
    start(false);
    const std::pair<BoardPanel*, int> buttons[] = {{dlg->m_pRxCtrlDlg, rx_id::kAgc},
                                                   {dlg->m_pRxCtrlDlg, rx_id::kStatistics},
                                                   {dlg->m_pTxCtrlDlg, tx_id::kAdvancedVideo},
                                                   {dlg->m_pTxCtrlDlg, tx_id::kStatistics}};
    for (const auto& [panel, id] : buttons) {
        EXPECT_FALSE(button(panel, id)->isVisible()) << id;
        EXPECT_FALSE(button(panel, id)->isEnabled()) << id;
    }
    // A poll does run here, so a first bar still at 75 shows that its record was not passed on to
    // the monitor.
    dlg->onTimer();
    EXPECT_EQ(dlg->m_pMonitorDlg->control<QProgressBar>(MonitorDlg::kFirstBar)->value(), 75);
}

TEST_F(Engineering, OffersTheButtonsAndStatisticsReadTheResetCount)
{
    start(true);
    for (const auto& [panel, statistics, device] :
         {std::tuple{static_cast<BoardPanel*>(dlg->m_pRxCtrlDlg), rx_id::kStatistics, 0},
          std::tuple{static_cast<BoardPanel*>(dlg->m_pTxCtrlDlg), tx_id::kStatistics, 1}}) {
        for (const int id : {statistics, panel == dlg->m_pRxCtrlDlg ? rx_id::kAgc : tx_id::kAdvancedVideo}) {
            EXPECT_TRUE(button(panel, id)->isVisible()) << id;
            EXPECT_TRUE(button(panel, id)->isEnabled()) << id;
        }
        button(panel, statistics)->click();
        const auto writes = bench->takeWire();
        ASSERT_EQ(writes.size(), 2u); // the query and its reply
        // The first event is the query, so its device tells which board the click addressed: 0 for
        // the receiver, 1 for the transmitter.
        EXPECT_EQ(writes[0].device, device);
        EXPECT_EQ(writes[0].bytes[2], 10);
    }
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(Engineering, AgcWindowShowsTheReceiversRecordsAsTheyArrive)
{
    start(true);
    dlg->onTimer(); // a record before the window opens
    whileOpen<agcDebug>(button(dlg->m_pRxCtrlDlg, rx_id::kAgc), [&](agcDebug& window) {
        const AgcStore& store = dlg->m_pRxCtrlDlg->agcStore();
        const auto text = [&](int id) { return window.control<QLabel>(id)->text().toStdString(); };
        // The window must open with the state already stored, before another record arrives.
        EXPECT_EQ(text(agcDebug::kStateText), agcStateName(store.agcState()));
        bench->clock.sleepMs(60'000);
        dlg->onTimer(); // the poll goes on inside the window's modal loop
        // The wire log still holds the poll made before the window opened. lastReceiverRecord
        // keeps the later reply, which is the one the window should now show.
        const ADRecord record = lastReceiverRecord(bench->takeWire());
        // The AGC state is the low byte of value 4; the high byte is masked off.
        EXPECT_EQ(store.agcState(), record[4] & 0xFF);
        // The high byte of value 6 picks the table row, and value 7 is the number shown there.
        // Cell ids run four to a row, so row 3 has its third cell at kFirstCell + 4 * 3 + 2 =
        // kFirstCell + 14.
        const std::size_t row = record[6] >> 8;
        ASSERT_LT(row, AgcStore::kIndexCount);
        EXPECT_EQ(text(agcDebug::kFirstCell + 4 * static_cast<int>(row) + 2), std::to_string(record[7]));
        window.control<QPushButton>(TemplateDialog::kCommandCancel)->click();
    });
}

TEST_F(Engineering, VideoSettingsAdjustTheVirtualTransmittersSkews)
{
    start(true);
    // A copy taken before the window changes anything. It serves twice: as the position the
    // trackbar must open at and as the saved set that must survive the answer No.
    const VideoSkews opening = *bench->backend->readVideoSkews(kTxBoard);
    whileOpen<AdvancedVideo>(button(dlg->m_pTxCtrlDlg, tx_id::kAdvancedVideo), [&](AdvancedVideo& window) {
        EXPECT_EQ(window.control<Trackbar>(kHdISkew)->value(), opening[2]);
        window.control<Trackbar>(kHdISkew)->setValue(321);
        // The answer is lined up before Exit is clicked, because that click raises the question.
        prompter.script(PromptAnswer::No);
        window.control<QPushButton>(video_id::kExit)->click();
    });
    // Moving the trackbar changes the board's current skew at once, and answering No does not take
    // it back; only the saved set keeps its opening values.
    EXPECT_EQ(bench->backend->readVideoSkews(kTxBoard)->at(2), 321);
    EXPECT_EQ(bench->backend->board(kTxBoard)->state().video->saved, opening) << "answered No: not saved";
    EXPECT_EQ(prompter.asked(), (std::vector<AskedPrompt>{{"Save to NVRAM before exiting?",
                                                           PromptButtons::YesNoCancel, "Advanced:Video"}}));
    EXPECT_TRUE(bench->takeWrites().empty()) << "the skews never cross the report link";
}

TEST_F(Engineering, VideoSettingsOnRealControllersSayTheyCannotReachTheSkews)
{
    start(true, false);
    // The window still opens without access to the skews, and Exit leaves it without the save
    // question: the failure message is the single prompt expected.
    whileOpen<AdvancedVideo>(button(dlg->m_pTxCtrlDlg, tx_id::kAdvancedVideo), [&](AdvancedVideo& window) {
        window.control<QPushButton>(video_id::kExit)->click();
    });
    EXPECT_EQ(
        prompter.asked(),
        (std::vector<AskedPrompt>{{"Video Settings: failed to communicate with device", PromptButtons::Ok}}));
}

TEST_F(Engineering, MonitorFollowsTheReceiversRecordsOnceShown)
{
    start(true);
    // The monitor is shown before the poll, so the record arrives while it is visible.
    dlg->showMonitor();
    EXPECT_TRUE(dlg->m_pMonitorDlg->isVisible());
    dlg->onTimer();
    const ADRecord record = lastReceiverRecord(bench->takeWire());
    // Each bar shows the low byte of its value as a percentage of 255, rounded down: 200 gives
    // 20000 / 255 = 78. The high byte plays no part.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dlg->m_pMonitorDlg->control<QProgressBar>(MonitorDlg::kFirstBar + i)->value(),
                  (record[i] & 0xFF) * 100 / 255)
            << i;
}

} // namespace
} // namespace pelmora::test
