// SPDX-License-Identifier: MIT
#include "app/pelmora_dlg.h"
#include "rx/rx_ctrl_dlg.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/screen_fit.h"
#include "ui/scripted_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// geometry() leaves the title bar and borders out, so a fixed allowance is added on every side.
// Overlap and screen checks then count the whole window as the user sees it.
QRect frameOf(const QWidget& window)
{
    return window.geometry().marginsAdded(kFrameAllowance);
}

CPelmoraDlg::Environment environment(VirtualBench& bench, ScriptedPrompter& prompter)
{
    // Bench and prompter are taken by reference and handed on, so a fixture has to declare both
    // before the dialog built from this.
    CPelmoraDlg::Environment env{*bench.backend, bench.clock, prompter, bench.traces,
                                 bench.context().wireLog};
    // One day, 86,400,000 ms, which still fits a 32-bit int. No periodic poll comes due while a
    // test runs.
    env.pollPeriodMs = 24 * 3600 * 1000;
    return env;
}

// The main window on both virtual boards, its windows' places kept in a
// settings file of the test's own.
class WindowFit : public ::testing::Test {
protected:
    // May be called again within a test to play the next run of the program. The boards are new
    // each time, while the settings object stays, so the second run finds what the first one
    // stored.
    void start()
    {
        // The old dialog goes first, while the bench it was built on still exists; the next line
        // replaces that bench.
        dlg.reset();
        bench = std::make_unique<VirtualBench>(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
        CPelmoraDlg::Environment env = environment(*bench, prompter);
        env.settings = &settings;
        dlg = std::make_unique<CPelmoraDlg>(env);
        dlg->onInitDialog();
        dlg->show();
    }
    // "Exit", as the user ends the program.
    void exit() { dlg->control<QAbstractButton>(TemplateDialog::kCommandOk)->click(); }

    // The main window comes first, then receiver and transmitter; the tests rely on that order.
    // The pointers belong to the current run, so ask again after another start().
    std::vector<TemplateDialog*> windows() { return {dlg.get(), dlg->m_pRxCtrlDlg, dlg->m_pTxCtrlDlg}; }

    // Members are destroyed in reverse order: the dialog first, then its bench, prompter and
    // settings, and the directory last. The settings' initializer also needs the directory to
    // exist already.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("pelmora.conf"), QSettings::IniFormat};
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<CPelmoraDlg> dlg;
};

// Also once the main window has grown by its status line. The panels keep
// apart from each other where the screen has room for both (see the
// screens of window_zoom_test); this one has not, and they overlap.
TEST_F(WindowFit, OnFirstStartTheWindowsLieInsideTheScreenAndClearOfTheMainWindow)
{
    start();
    const QRect available = dlg->screen()->availableGeometry();
    const std::vector<TemplateDialog*> all = windows();
    for (const bool message : {false, true}) {
        if (message)
            dlg->statusLine().show("Telemetry log /dev/full: writing failed; logging stopped");
        // The second pass repeats the checks with the status line showing, on the same windows.
        // Index 0 is compared with the screen alone, since the main window would always intersect
        // itself.
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(available.contains(frameOf(*all[i]))) << i;
            if (i > 0) {
                EXPECT_FALSE(frameOf(*all[0]).intersects(frameOf(*all[i])))
                    << "main window and " << i << (message ? ", with a message" : "");
            }
        }
    }
}

TEST_F(WindowFit, PlacesAreRememberedBetweenRuns)
{
    start();
    dlg->move(300, 200);
    dlg->m_pRxCtrlDlg->setGeometry(40, 60, 500, 400);
    dlg->m_pTxCtrlDlg->setGeometry(420, 90, 360, 300);
    // Read back from the windows instead of repeating the numbers above, as a window may not take
    // exactly the rectangle it was given.
    std::vector<QRect> before;
    for (const TemplateDialog* window : windows())
        before.push_back(window->geometry());
    // The run ends the way a user ends it, not just by the destruction in start().
    exit();

    start();
    std::vector<QRect> after;
    for (const TemplateDialog* window : windows())
        after.push_back(window->geometry());
    EXPECT_EQ(after, before);
}

TEST_F(WindowFit, APlaceOnAScreenThatIsGoneIsNotRestored)
{
    start();
    // Taken while the settings are still empty, so this is the default place, the one to fall back
    // on.
    const QRect firstStart = dlg->m_pRxCtrlDlg->geometry();
    dlg->m_pRxCtrlDlg->setGeometry(40, 60, 500, 400);
    exit();
    // Changed after exit(), so that the ending run cannot write the real screen's name over it.
    // The stored rectangle stays as it was; the name alone has to keep it from being used.
    settings.setValue("windows/rx/screen", "a screen unplugged since");

    start();
    EXPECT_EQ(dlg->m_pRxCtrlDlg->geometry(), firstStart);
}

// Whether the control can be brought into the scrolled view whole.
bool reachable(QScrollArea& scrollArea, QWidget& control)
{
    // Zero margins ask for no more scrolling than the control itself needs. The position is mapped
    // afterwards, in viewport coordinates, and the view stays scrolled. A control larger than the
    // viewport gives false.
    scrollArea.ensureWidgetVisible(&control, 0, 0);
    const QRect shown(control.mapTo(scrollArea.viewport(), QPoint(0, 0)), control.size());
    return scrollArea.viewport()->rect().contains(shown);
}

// A screen's size and the scroll bars a panel at actual size must show on it.
struct ScreenCase {
    const char* name;
    QSize screen; // logical pixels
    bool horizontalBar;
    bool verticalBar;
};

// The first is wide enough for a panel but too low, so just the vertical bar appears. The second
// is 1600x1200 at scale 2, which leaves 800x600 logical pixels, too small both ways.
const ScreenCase kSmallScreens[] = {
    {"laptop_1366x768", {1366, 768}, false, true},
    {"scale2_on_1600x1200", {800, 600}, true, true},
};

// Both boards and a main window that is initialized but never shown; the panel under test is shown
// by itself. No settings are given. The dialog is declared last, so it is destroyed before the
// bench and prompter it uses.
class PanelOnASmallScreen : public ::testing::TestWithParam<std::tuple<ChipType, ScreenCase>> {
protected:
    PanelOnASmallScreen() : bench(simulate({BoardKind::Receiver, BoardKind::Transmitter}))
    {
        dlg = std::make_unique<CPelmoraDlg>(environment(bench, prompter));
        dlg->onInitDialog();
    }

    ScriptedPrompter prompter;
    VirtualBench bench;
    std::unique_ptr<CPelmoraDlg> dlg;
};

TEST_P(PanelOnASmallScreen, ScrollsAndEveryControlCanBeReachedByMouseAndKeyboard)
{
    const auto& [chip, screen] = GetParam();
    BoardPanel& panel = *dlg->panel(chip);
    // Zoom is set before placing, so that placeIn() has to cut the window down to the screen while
    // the page keeps its full size. The screen is a plain rectangle, so the result doesn't hang on
    // the real one.
    panel.setZoom(kActualSize); // larger than these screens
    panel.placeIn(QRect(QPoint(0, 0), screen.screen));
    panel.show();
    QApplication::processEvents(); // the scroll area lays out its bars
    EXPECT_TRUE(QRect(QPoint(0, 0), screen.screen).contains(panel.frameGeometry()));
    auto& scrollArea = *panel.findChild<QScrollArea*>();
    EXPECT_EQ(scrollArea.horizontalScrollBar()->isVisible(), screen.horizontalBar);
    EXPECT_EQ(scrollArea.verticalScrollBar()->isVisible(), screen.verticalBar);

    // Every control that fits the view can be brought into it whole (the
    // picture behind them all cannot).
    int shown = 0;
    const QSize view = scrollArea.viewport()->size();
    // Direct children are the panel's own controls; the inner widgets of a compound control are
    // left out.
    for (QWidget* control : scrollArea.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // boundedTo() cuts the size down to the view, so a difference means the control is too
        // wide or too high: 900x20 in a 780x580 view becomes 780x20 and is skipped. isHidden() is
        // about controls hidden on purpose, not those scrolled out of sight.
        if (control->isHidden() || control->size().boundedTo(view) != control->size())
            continue;
        ++shown;
        EXPECT_TRUE(reachable(scrollArea, *control)) << control->accessibleName().toStdString();
    }
    // Keeps the loop from passing because it skipped nearly everything.
    EXPECT_GT(shown, 40);

    // Tab walks every control in turn, and the view follows it.
    QApplication::setActiveWindow(&panel);
    // The walk needs a starting point inside the page, and focusWidget() gives one only while the
    // panel is the active window.
    scrollArea.widget()->findChild<QAbstractButton*>()->setFocus();
    for (int step = 0; step < shown; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Fatal, because the next lines use the focused widget and the next step sends it a key.
        // Focus that leaves the page ends the test here.
        ASSERT_TRUE(focused && scrollArea.widget()->isAncestorOf(focused)) << step;
        const QRect at(focused->mapTo(scrollArea.viewport(), QPoint(0, 0)), focused->size());
        // Nothing here scrolls the view; the scroll area itself must have followed the focus.
        EXPECT_TRUE(scrollArea.viewport()->rect().contains(at)) << focused->accessibleName().toStdString();
    }
}

// "Rx_laptop_1366x768" and the like.
struct PanelScreenName {
    // The parameter is a tuple of chip and screen. The names have to be unique and made of
    // letters, digits and underscores, as the names in kSmallScreens are.
    template <class Info> std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param) == eCT_RX ? "Rx_" : "Tx_") + std::get<1>(info.param).name;
    }
};

// Two chips on two screens make four runs of the test.
INSTANTIATE_TEST_SUITE_P(Cases, PanelOnASmallScreen,
                         ::testing::Combine(::testing::Values(eCT_RX, eCT_TX),
                                            ::testing::ValuesIn(kSmallScreens)),
                         PanelScreenName());

} // namespace
} // namespace pelmora::test
