#include "ui/trackbar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora {
namespace {

class TrackbarTest : public ::testing::Test {
protected:
    TrackbarTest()
    {
        trackbar.setRange(0, 100);
        trackbar.resize(200, 30);
        trackbar.show();
        QObject::connect(&trackbar, &Trackbar::released,
                         [this] { valuesAtRelease.push_back(trackbar.value()); });
    }

    Trackbar trackbar{Qt::Horizontal};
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
        trackbar.setValue(0);
        valuesAtRelease.clear();
        c.act(trackbar);
        ASSERT_EQ(valuesAtRelease.size(), 1u) << c.name;
        EXPECT_GT(valuesAtRelease.front(), 0) << c.name;
        EXPECT_EQ(valuesAtRelease.front(), trackbar.value()) << c.name;
    }
}

TEST_F(TrackbarTest, KeyboardMovesAreNoRelease)
{
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_PageUp, Qt::Key_End}) {
        const int before = trackbar.value();
        QTest::keyClick(&trackbar, key);
        EXPECT_NE(trackbar.value(), before) << key;
    }
    EXPECT_TRUE(valuesAtRelease.empty());
}

} // namespace
} // namespace pelmora
