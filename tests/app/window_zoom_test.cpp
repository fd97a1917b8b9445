// SPDX-License-Identifier: MIT
// The windows on the screens of test_screens.json, which ctest gives this
// program: where they start, how they zoom and what they remember.
#include "app/about_dlg.h"
#include "app/pelmora_dlg.h"
#include "panel/monitor_dlg.h"
#include "rx/rx_ctrl_dlg.h"
#include "session_fixture.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/dialog_units.h"
#include "ui/screen_fit.h"
#include "ui/scripted_prompter.h"
#include "ui/zoom_steps.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace pelmora::test {
namespace {

using emu::BoardKind;

// What the program must do by itself on one screen; the zoom is expected of both panels alike.
struct ScreenCase {
    const char* screen; // its name in test_screens.json
    int zoom;           // the panels' at first start
    bool sideBySide;    // both panels whole, apart
    bool wholeIn;       // each panel whole, at least when in front
};

// The two smallest laptop screens show each panel whole but overlapping, and full HD has room for
// both at the same zoom. At scale 2 the last screen has 800x600 logical pixels, where even the
// smallest fitting zoom leaves the panels scrolling.
const ScreenCase kScreens[] = {
    {"laptop_1366x768", 90, false, true},
    {"wxga_1280x800", 90, false, true},
    {"fullhd_1920x1080", 90, true, true},
    {"qhd_2560x1440", kActualSize, true, true},
    {"uxga_1600x1200_at_scale_2", kSmallestFittingZoom, false, false},
};

// Gives null when the program runs without the test screens; SetUp() stops the test in that case,
// so later callers may use the result directly.
QScreen* screenNamed(const char* name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

QRect frameOf(const QWidget& window)
{
    return window.geometry().marginsAdded(kFrameAllowance);
}

// Takes the first scroll area found and doesn't check for null, so it is for windows that have
// one.
QScrollArea& scrollAreaOf(const TemplateDialog& window)
{
    return *window.findChild<QScrollArea*>();
}

// The whole template in sight: no scroll bar, the page inside the view.
bool showsWhole(const TemplateDialog& window)
{
    // The page's position is relative to the viewport, so both rectangles share coordinates; a
    // scrolled page has a negative position and fails. Let pending layout events run first, or the
    // bars may still be in their former state.
    QScrollArea& scrollArea = scrollAreaOf(window);
    const QWidget& page = *scrollArea.widget();
    return !scrollArea.horizontalScrollBar()->isVisible() && !scrollArea.verticalScrollBar()->isVisible() &&
           scrollArea.viewport()->rect().contains(QRect(page.pos(), page.size()));
}

void trigger(TemplateDialog& window, const QString& entry)
{
    // Menu texts may carry an '&' before the shortcut letter; text() returns a copy, so removing
    // it leaves the action alone. A missing entry is recorded as a failure, but the test goes on.
    for (QAction* action : window.actions()) {
        if (action->text().remove('&') == entry)
            return action->trigger();
    }
    ADD_FAILURE() << "no entry " << entry.toStdString();
}

void press(TemplateDialog& window, Qt::Key key)
{
    // Shortcuts answer in the active window, so the window is activated before Ctrl and the key
    // are sent.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, key, Qt::ControlModifier);
}

// The program on both virtual boards on one screen, its windows' places and
// zooms kept in a settings file of the test's own.
class OnScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    // A fatal failure here keeps the test body from running, so start() never gets a null screen.
    void SetUp() override { ASSERT_NE(screenNamed(GetParam().screen), nullptr) << "run through ctest"; }

    void start()
    {
        // The dialog of the previous run is destroyed before the bench under it is replaced. The
        // settings outlive both, which lets a second start() act as the next run of the program.
        dlg.reset();
        bench = std::make_unique<VirtualBench>(simulate({BoardKind::Receiver, BoardKind::Transmitter}));
        CPelmoraDlg::Environment env{*bench->backend, bench->clock, prompter, bench->traces,
                                     bench->context().wireLog};
        env.pollPeriodMs = 24 * 3600 * 1000;
        env.settings = &settings;
        dlg = std::make_unique<CPelmoraDlg>(env);
        // Set before onInitDialog(), so that the dialog is already on the screen under test when
        // it sets itself up.
        dlg->setScreen(screenNamed(GetParam().screen));
        dlg->onInitDialog();
        dlg->show();
        QApplication::processEvents(); // the scroll areas lay out their bars
    }
    void exit() { dlg->control<QAbstractButton>(TemplateDialog::kCommandOk)->click(); }

    // These look the panel up in the current run; a reference kept across start() would dangle.
    TemplateDialog& rx() { return *dlg->m_pRxCtrlDlg; }
    TemplateDialog& tx() { return *dlg->m_pTxCtrlDlg; }

    // The order matters: the settings file lives in the directory, and the dialog, declared last,
    // is destroyed before everything it was given.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("pelmora.conf"), QSettings::IniFormat};
    ScriptedPrompter prompter;
    std::unique_ptr<VirtualBench> bench;
    std::unique_ptr<CPelmoraDlg> dlg;
};

TEST_P(OnScreen, FirstStartZoomsThePanelsToShowWholeBesideTheMainWindow)
{
    const ScreenCase& c = GetParam();
    start();
    const QRect available = screenNamed(c.screen)->availableGeometry();
    EXPECT_TRUE(available.contains(frameOf(*dlg)));
    // Each panel is measured alone, so a panel partly covered by the other still counts as whole.
    // Their overlap is checked after the loop.
    for (TemplateDialog* panel : {&rx(), &tx()}) {
        EXPECT_EQ(panel->zoom(), c.zoom) << panel->windowTitle().toStdString();
        EXPECT_TRUE(available.contains(frameOf(*panel))) << panel->windowTitle().toStdString();
        EXPECT_FALSE(frameOf(*panel).intersects(frameOf(*dlg))) << panel->windowTitle().toStdString();
        EXPECT_EQ(showsWhole(*panel), c.wholeIn) << panel->windowTitle().toStdString();
        // The font follows the zoom in proportion, from 8 points at actual size.
        EXPECT_DOUBLE_EQ(panel->font().pointSizeF(), 8.0 * c.zoom / kActualSize);
    }
    EXPECT_EQ(frameOf(rx()).intersects(frameOf(tx())), !c.sideBySide);
    // Where it scrolls, it still shows more than half of the panel in front.
    const QSize view = scrollAreaOf(tx()).viewport()->size();
    const QSize page = tx().contentSize();
    // Compares areas: a view of 600x500 on a page of 1000x500 shows 60 percent and passes, while
    // one of 500x500 shows exactly half and fails.
    EXPECT_GT(double(view.width()) * view.height(), 0.5 * page.width() * page.height());
}

TEST_P(OnScreen, ZoomStepsScaleThePanelFitToWindowFitsAndActualSizeGoesBack)
{
    start();
    TemplateDialog& panel = tx();
    QWidget& readout = *panel.widget(1091); // the board temperature
    const int before = panel.zoom();
    // A copy, since the control's own geometry changes with each zoom step.
    const QRect was = readout.geometry();
    press(panel, Qt::Key_Plus);
    const int after = panel.zoom();
    EXPECT_EQ(after, zoomedIn(before));
    const double factor = double(after) / before;
    // Positions are whole pixels at both zooms. The old one may be off by half a pixel, which the
    // factor scales, and the new one by another half, so about one pixel of difference is no
    // error. The width is given more room.
    EXPECT_NEAR(readout.x(), was.x() * factor, 1.5);
    EXPECT_NEAR(readout.y(), was.y() * factor, 1.5);
    EXPECT_NEAR(readout.width(), was.width() * factor, 2.5);
    EXPECT_NEAR(panel.contentSize().width(), dialogUnitsToPixels(QSize(683, 481), before).width() * factor,
                1.5);
    EXPECT_DOUBLE_EQ(panel.font().pointSizeF(), 8.0 * after / kActualSize);
    press(panel, Qt::Key_Minus);
    EXPECT_EQ(panel.zoom(), before);
    // Exact this time: geometry must depend on the zoom alone, so that stepping in and out leaves
    // no rounding behind.
    EXPECT_EQ(readout.geometry(), was);
    // Ctrl and '=' must zoom in as Ctrl and '+' does.
    press(panel, Qt::Key_Equal);
    EXPECT_EQ(panel.zoom(), after);

    // The window grown past its screen's edge comes back whole.
    EXPECT_TRUE(screenNamed(GetParam().screen)->availableGeometry().contains(panel.frameGeometry()));

    // Two thirds of each side, 900x600 becoming 600x400 for instance, so that the page no longer
    // fits and fitting has to lower the zoom.
    panel.resize(panel.size() * 2 / 3);
    QApplication::processEvents();
    // Noted after the events have run and before fitting, so the fitted page is held against the
    // window the user had.
    const QSize window = panel.size();
    trigger(panel, "Fit to Window");
    QApplication::processEvents();
    EXPECT_TRUE(showsWhole(panel));
    // Both rectangles start at the origin, so this compares sizes only: the page may be no wider
    // and no higher than the window was.
    EXPECT_TRUE(QRect(QPoint(), window).contains(QRect(QPoint(), panel.contentSize())));
    EXPECT_LT(panel.zoom(), after);

    press(panel, Qt::Key_0);
    EXPECT_EQ(panel.zoom(), kActualSize);
    // Without a zoom argument the conversion is for actual size. Both values are worked out from
    // the template's units, not from earlier pixels, so errors gathered over the steps would show.
    EXPECT_EQ(panel.contentSize(), dialogUnitsToPixels(QSize(683, 481)));
    EXPECT_EQ(readout.geometry(), dialogUnitsToPixels(QRect(612, 25, 42, 8)));
}

TEST_P(OnScreen, EachWindowRemembersItsOwnZoom)
{
    start();
    // Two steps in, one step out and one step in give the panels different zooms and move the
    // monitor window too. A single zoom shared by all windows could not pass.
    trigger(rx(), "Zoom In");
    trigger(rx(), "Zoom In");
    trigger(tx(), "Zoom Out");
    trigger(*dlg->m_pMonitorDlg, "Zoom In");
    const int rxZoom = rx().zoom();
    const int txZoom = tx().zoom();
    const int monitorZoom = dlg->m_pMonitorDlg->zoom();
    EXPECT_NE(rxZoom, txZoom);
    {
        // A window that lives only while open, as the About box.
        CAboutDlg about("Pelmora Version 1", "", "", dlg.get());
        // Nothing is stored for this window yet, so it opens at actual size. It is destroyed at
        // the end of the block, while the main window still runs, and its zoom has to be kept from
        // there.
        EXPECT_EQ(about.zoom(), kActualSize);
        trigger(about, "Zoom Out");
    }
    exit();

    start();
    EXPECT_EQ(rx().zoom(), rxZoom);
    EXPECT_EQ(tx().zoom(), txZoom);
    EXPECT_EQ(dlg->m_pMonitorDlg->zoom(), monitorZoom);
    // The main window was never zoomed, so the others' zooms must not have reached it.
    EXPECT_EQ(dlg->zoom(), kActualSize);
    // A new box in the new run opens one step below actual size, where the earlier one was left.
    EXPECT_EQ(CAboutDlg("Pelmora Version 1", "", "", dlg.get()).zoom(), zoomedOut(kActualSize));
}

struct ScreenName {
    std::string operator()(const ::testing::TestParamInfo<ScreenCase>& info) const
    {
        // Used as part of the test's name, so the screens' names must be unique and hold nothing
        // but letters, digits and underscores.
        return info.param.screen;
    }
};

// Each of the three tests runs on each of the five screens, fifteen runs in all.
INSTANTIATE_TEST_SUITE_P(Screens, OnScreen, ::testing::ValuesIn(kScreens), ScreenName());

} // namespace
} // namespace pelmora::test
