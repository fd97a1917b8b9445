// SPDX-License-Identifier: MIT
#include "manual_settle_timer.h"
#include "ui/trackbar.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora {
namespace {

// Drives a real trackbar with mouse, key, wheel, focus and accessibility input, and checks that
// each user gesture ends in one released signal carrying the final value. The fixture's
// constructor connects that signal to a recorder, so a test acts through the helpers and then
// compares valuesAtRelease with what it expects. Events are delivered synchronously, so assertions
// can follow at once, except for accessibility requests, which wait for processEvents. Wheel
// gestures end by a timer that the tests fire by hand, so nothing here depends on real time.
class TrackbarTest : public ::testing::Test {
protected:
    TrackbarTest()
    {
        trackbar.setRange(0, 100);
        trackbar.resize(200, 30);
        trackbar.show();
        auto timer = std::make_unique<test::ManualSettleTimer>();
        // The raw pointer must be taken before the move, because the trackbar owns the timer
        // afterwards and the local pointer is then null.
        settleTimer = timer.get();
        trackbar.setSettleTimer(std::move(timer));
        // The value is read while the signal is being emitted, so a release reported before the
        // last movement would be recorded with the old position and fail the comparisons.
        QObject::connect(&trackbar, &Trackbar::released,
                         [this] { valuesAtRelease.push_back(trackbar.value()); });
    }

    // With autoRepeat set, the event looks like those Qt sends while a key is held down, which the
    // trackbar must tell from a real press or release.
    void send(QEvent::Type type, Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&trackbar, &event);
    }
    void wheel(int notches)
    {
        // Qt counts wheel rotation in eighths of a degree, 120 to a usual notch, so wheel(2) would
        // send 240. A positive delta raises the value.
        const QPointF centre(100, 15);
        QWheelEvent event(centre, trackbar.mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&trackbar, &event);
    }

    Trackbar trackbar{Qt::Horizontal};
    test::ManualSettleTimer* settleTimer = nullptr;
    std::vector<int> valuesAtRelease;
};

TEST_F(TrackbarTest, MouseReleaseReportsTheSettledPosition)
{
    struct Case {
        const char* name;
        std::function<void(Trackbar&)> act;
    };
    const Case cases[] = {
        {"click on the groove",
         [](Trackbar& t) { QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(150, 15)); }},
        {"drag the handle",
         [](Trackbar& t) {
             QTest::mousePress(&t, Qt::LeftButton, {}, QPoint(4, 15));
             QTest::mouseMove(&t, QPoint(150, 15));
             QTest::mouseRelease(&t, Qt::LeftButton, {}, QPoint(150, 15));
         }},
    };
    for (const Case& c : cases) {
        // Both cases need the handle at the left end: the drag presses at x = 4 to catch it, and
        // the click at x = 150 must land on the groove beyond it.
        trackbar.setValue(0);
        valuesAtRelease.clear();
        c.act(trackbar);
        // Stops here if nothing was recorded, since front() on an empty vector is undefined.
        ASSERT_EQ(valuesAtRelease.size(), 1u) << c.name;
        // Just above 0 rather than an exact number, because the position reached depends on the
        // page step for the click and on the style's handle width for the drag.
        EXPECT_GT(valuesAtRelease.front(), 0) << c.name;
        EXPECT_EQ(valuesAtRelease.front(), trackbar.value()) << c.name;
    }
}

// As the original platform pages: a fifth of the range, at least 1, so a
// click on a short list's groove moves one entry, not end to end.
TEST_F(TrackbarTest, APageIsAFifthOfTheRangeAndAtLeastOne)
{
    const struct {
        int maximum;
        // Integer division by five, raised to 1 where it gives 0: 4 / 5 = 0 becomes 1, 9 / 5 = 1,
        // 10 / 5 = 2. Setting the range alone must refresh the page step.
        int page;
    } cases[] = {{0, 1}, {3, 1}, {4, 1}, {9, 1}, {10, 2}, {15, 3}, {500, 100}};
    for (const auto& c : cases) {
        trackbar.setRange(0, c.maximum);
        EXPECT_EQ(trackbar.pageStep(), c.page) << c.maximum;
    }
    trackbar.setRange(0, 4);
    trackbar.setValue(0);
    QTest::mouseClick(&trackbar, Qt::LeftButton, {}, QPoint(190, 15));
    // The click lands near the right end, yet the value goes from 0 to 1 and not to 4. The single
    // entry also shows that the range changes above reported no release.
    EXPECT_EQ(valuesAtRelease, std::vector<int>{1});
}

// One gesture per key let go, however long it was held.
TEST_F(TrackbarTest, AKeyLetGoEndsOneGesture)
{
    trackbar.setValue(50);
    send(QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(trackbar.value(), 51);
    EXPECT_TRUE(valuesAtRelease.empty());
    // A held key arrives as release and press pairs, all marked as repeats. Each press still moves
    // the value, 51 to 54 over three rounds, but the marked releases must not end the gesture.
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, Qt::Key_Right, true);
        send(QEvent::KeyPress, Qt::Key_Right, true);
    }
    EXPECT_TRUE(valuesAtRelease.empty());
    send(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(valuesAtRelease, std::vector<int>{54});

    // Keys the trackbar does not move by are no gesture.
    send(QEvent::KeyPress, Qt::Key_A);
    send(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(valuesAtRelease.size(), 1u);
}

TEST_F(TrackbarTest, AKeyHeldWhileTheFocusLeavesEndsItsGesture)
{
    trackbar.setValue(50);
    send(QEvent::KeyPress, Qt::Key_PageDown);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&trackbar, &out);
    // The page is 100 / 5 = 20, so Page Down goes from 50 to 30. Losing the focus has to end the
    // gesture, as the key's release may go to another widget.
    EXPECT_EQ(valuesAtRelease, std::vector<int>{30});
    // The late release finds no gesture open and must not report a second one.
    send(QEvent::KeyRelease, Qt::Key_PageDown);
    EXPECT_EQ(valuesAtRelease.size(), 1u);
}

TEST_F(TrackbarTest, AWheelTurnEndsOnceItHasSettled)
{
    trackbar.setValue(50);
    wheel(1);
    wheel(1);
    // How far a notch moves depends on the desktop's wheel setting, so only the direction is
    // checked.
    EXPECT_GT(trackbar.value(), 50);
    EXPECT_TRUE(valuesAtRelease.empty());
    ASSERT_TRUE(settleTimer->pending());
    // Both notches fall within one settling period and so give one release, with the value after
    // the second.
    settleTimer->settle();
    EXPECT_EQ(valuesAtRelease, std::vector<int>{trackbar.value()});

    // A turn against the end moves nothing and ends nothing.
    trackbar.setValue(100);
    wheel(1);
    EXPECT_FALSE(settleTimer->pending());
}

TEST_F(TrackbarTest, AssistiveTechnologyMovesItAsOneGesture)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&trackbar);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    accessible->valueInterface()->setCurrentValue(70);
    EXPECT_TRUE(valuesAtRelease.empty()) << "the move waits until the reader has its answer";
    // Runs the queued move. Until then the request has been accepted but not carried out.
    QApplication::processEvents();
    EXPECT_EQ(valuesAtRelease, std::vector<int>{70});
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("70"));

    // Steps queued one after the other each start where the last one ended.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    accessible->valueInterface()->setCurrentValue(500); // beyond the end: to the end
    QApplication::processEvents();
    // From 70, two steps of 1 give 69 and 68, then 500 is cut to the maximum of 100. Each request
    // is a gesture of its own, though all three ran in one pass of the event loop.
    EXPECT_EQ(valuesAtRelease, (std::vector<int>{70, 69, 68, 100}));

    // Disabled before or after the reader asked, it stays put.
    accessible->valueInterface()->setCurrentValue(20);
    // The request for 20 is already queued here, so the trackbar has to check that it is enabled
    // when the move runs as well as when it is asked for.
    trackbar.setEnabled(false);
    accessible->valueInterface()->setCurrentValue(10);
    QApplication::processEvents();
    EXPECT_EQ(trackbar.value(), 100);
    EXPECT_EQ(valuesAtRelease.size(), 4u);
}

// The groove left of the handle looks as it does with the handle at the
// start: no fill that would grow as an inverted list's setting shrinks.
TEST_F(TrackbarTest, WithoutValueFillTheGrooveStaysEmpty)
{
    // Samples the middle of the groove at x = 100. With the handle at either end it does not cover
    // that point, so the pixel shows the groove itself.
    const auto grooveColour = [this](bool fill, int value) {
        trackbar.setValueFill(fill);
        trackbar.setValue(value);
        return trackbar.grab().toImage().pixel(100, trackbar.height() / 2);
    };
    const QRgb empty = grooveColour(true, 0);
    const QRgb filled = grooveColour(true, 100);
    // If the style drew no fill, both colours would be equal and the next check would pass without
    // proving anything.
    ASSERT_NE(filled, empty) << "the style fills the groove";
    EXPECT_EQ(grooveColour(false, 100), empty);

    const auto picture = [this](int value) {
        trackbar.setValue(value);
        return trackbar.grab().toImage();
    };
    // The fill is still off from the last grooveColour call, so the difference between the
    // pictures comes from the handle.
    EXPECT_NE(picture(100), picture(0)) << "the handle shows where it is";
}

} // namespace
} // namespace pelmora
