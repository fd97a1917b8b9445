// SPDX-License-Identifier: MIT
#include "ui/first_paint.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

constexpr int kNeverMs = 24 * 3600 * 1000;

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
    w.first.update();
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(FirstPaint, CallsBackAfterTheLatestTimeWhenAWindowIsNeverPainted)
{
    Windows w;
    int calls = 0;
    w.first.show(); // the second stays hidden
    whenFirstPainted(&w.owner, {&w.first, &w.second}, 0, [&] { ++calls; });
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace pelmora
