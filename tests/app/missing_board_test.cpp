#include "app/pelmora_dlg.h"
#include "rx/rx_ctrl_dlg.h"
#include "session/virtual_video_skews.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/scripted_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using emu::BoardKind;
using emu::FaultKind;

constexpr double kUnplugMs = 5'000;
constexpr int kNeverMs = 24 * 3600 * 1000;

// The main window with its engineering windows on virtual boards; the poll
// is ticked by hand.
class MissingBoard : public ::testing::Test {
protected:
    void start(std::vector<BoardKind> boards, std::vector<emu::BoardFault> faults)
    {
        bench = std::make_unique<VirtualBench>(simulate(std::move(boards), std::move(faults)));
        skews = std::make_unique<VirtualVideoSkews>(*bench->backend);
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        env.pollPeriodMs = kNeverMs;
        env.engineering = true;
        env.videoSkews = skews.get();
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->OnInitDialog();
        QApplication::processEvents(); // the first Refresh
    }

    void sleepUntil(double ms) { bench->clock.sleepMs(ms - bench->clock.nowMs()); }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const AskedPrompt& prompt : prompter.asked())
            texts.push_back(prompt.text.toStdString());
        return texts;
    }

    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<VirtualVideoSkews> skews;
    std::unique_ptr<CPelmoraDlg> dlg;
};

// The window a panel button opens, with its board unplugged while it is open.
struct OpenWindowCase {
    const char* name;
    ChipType chip;
    int opener;
};

class LostWithAWindowOpen : public MissingBoard, public ::testing::WithParamInterface<OpenWindowCase> {};

TEST_P(LostWithAWindowOpen, TheWindowClosesWithoutAReadBackAndTheLossSaysOnlyItsTwoMessages)
{
    const OpenWindowCase& c = GetParam();
    const int device = c.chip == eCT_RX ? 0 : 1;
    start({BoardKind::Receiver, BoardKind::Transmitter},
          {{static_cast<std::size_t>(device), {FaultKind::Unplug, kUnplugMs}}});
    BoardPanel* panel = dlg->panel(c.chip);
    sleepUntil(kUnplugMs - 1000);
    (void)bench->takeWire();

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        opened = window && window->parent() == panel;
        sleepUntil(kUnplugMs);
        dlg->OnTimer(); // the poll finds the board gone while the window runs
        if (window && window->isVisible())
            window->reject(); // still open: end the test's loop anyway
    });
    panel->control<QPushButton>(c.opener)->click();

    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    const std::string board = c.chip == eCT_RX ? "Rx" : "Tx";
    EXPECT_EQ(messages(), (std::vector<std::string>{"GUIDlgWriteReport: Can't write to device (Result: 19)!",
                                                    "Connection to " + board + " Controller Lost"}));
    for (const WireEvent& e : bench->takeWire()) {
        if (e.device == device) {
            EXPECT_EQ(e.word, "write-failed") << "only the poll's failed write";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LostWithAWindowOpen,
                         ::testing::Values(OpenWindowCase{"rxRegisterEditor", eCT_RX, panel_id::kAdvanced},
                                           OpenWindowCase{"txRegisterEditor", eCT_TX, panel_id::kAdvanced},
                                           OpenWindowCase{"agcDebug", eCT_RX, RxCtrlDlg::kAgc},
                                           OpenWindowCase{"advancedVideo", eCT_TX,
                                                          TxCtrlDlg::kAdvancedVideo}),
                         CaseName{});

} // namespace
} // namespace pelmora::test
