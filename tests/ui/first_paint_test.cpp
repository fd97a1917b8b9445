// SPDX-License-Identifier: MIT
#include "ui/first_paint.h"

#include "ui/svg_picture.h"

#include <QApplication>
#include <QBackingStore>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace pelmora {
namespace {

// Checks the callback that waits for several windows to be painted, and the preparation that makes
// the first paint cheap. Paints arrive through the event loop, so the tests alternate between
// showing windows and processing events, and count what happened in between. This delay of a day
// keeps the time limit from firing in tests that are about painting.
constexpr int kNeverMs = 24 * 3600 * 1000;

// Members are destroyed in reverse order, so the owner outlives both windows.
struct Windows {
    Windows()
    {
        for (QWidget* window : {&first, &second})
            window->resize(40, 30);
    }
    QObject owner;
    QWidget first;
    QWidget second;
};

TEST(FirstPaint, CallsBackOnceWhenEveryWindowHasBeenPainted)
{
    Windows w;
    int calls = 0;
    w.first.show();
    whenFirstPainted(&w.owner, {&w.first, &w.second}, kNeverMs, [&] { ++calls; });
    QApplication::processEvents();
    EXPECT_EQ(calls, 0) << "the second window has not been painted yet";
    w.second.show();
    EXPECT_EQ(calls, 0);
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // A later repaint must not call back again.
    w.first.update();
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(FirstPaint, CallsBackAfterTheLatestTimeWhenAWindowIsNeverPainted)
{
    Windows w;
    int calls = 0;
    w.first.show(); // the second stays hidden
    // With a limit of 0 ms the timer is due at once, and the second round of events would reveal a
    // repeated call.
    whenFirstPainted(&w.owner, {&w.first, &w.second}, 0, [&] { ++calls; });
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

// Readied as it is shown, a window's first paint draws its pictures from
// what was rendered then, into a backing store already of its size.
TEST(FirstPaint, PreparedWindowsArePaintedFromPicturesRenderedAhead)
{
    Windows w;
    std::vector<SvgPicture*> pictures;
    for (QWidget* window : {&w.first, &w.second})
        pictures.push_back(new SvgPicture(QStringLiteral(":/pictures/test_picture.svg"), window));
    // The sizes must be set before the preparation, since a picture is rendered for the size it
    // has then.
    pictures[0]->setGeometry(0, 0, 40, 30);
    pictures[1]->setGeometry(5, 5, 20, 10);
    w.first.show();
    w.second.show();
    prepareFirstPaint({&w.first, &w.second});
    for (QWidget* window : {&w.first, &w.second})
        EXPECT_EQ(window->backingStore()->size(), window->size());
    for (const SvgPicture* picture : pictures)
        EXPECT_EQ(picture->renderCount(), 1);

    // The assertion on this flag proves that the paint took place; without it an unchanged render
    // count would prove nothing.
    bool painted = false;
    whenFirstPainted(&w.owner, {&w.first, &w.second}, kNeverMs, [&] { painted = true; });
    QApplication::processEvents();
    ASSERT_TRUE(painted);
    for (const SvgPicture* picture : pictures)
        EXPECT_EQ(picture->renderCount(), 1);
}

} // namespace
} // namespace pelmora
