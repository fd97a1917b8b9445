// SPDX-License-Identifier: MIT
#include "ui/dialog_units.h"
#include "ui/mnemonic.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the conversion from dialog units to pixels, the dialog font and the removal of '&'
// markers. A unit is a quarter of the base width across and an eighth of the base height down, and
// fractions are dropped: 5 units give 7.5, so 7, across and 8.125, so 8, down.
TEST(DialogUnits, ConvertsWithBaseUnitsSixByThirteen)
{
    struct Case {
        int units;
        int x;
        int y;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1},   {2, 3, 3},    {3, 4, 4},      {4, 6, 6},
                          {5, 7, 8}, {8, 12, 13}, {13, 19, 21}, {200, 300, 325}};
    for (const Case& c : cases) {
        EXPECT_EQ(dialogUnitsToPixelsX(c.units), c.x) << c.units;
        EXPECT_EQ(dialogUnitsToPixelsY(c.units), c.y) << c.units;
    }
}

TEST(DialogUnits, RectanglesKeepSharedEdges)
{
    struct Case {
        QRect units;
        QRect pixels;
    };
    // Edges are converted, not widths: x 1 to 2 units becomes 1 to 3 pixels, so the width is 2,
    // though one unit alone converts to 1.
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 2, 2}},
        {{10, 85, 30, 10}, {15, 138, 45, 16}},
        {{40, 85, 30, 10}, {60, 138, 45, 16}}, // starts where the one before ends
        {{45, 85, 30, 10}, {67, 138, 45, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogUnitsToPixels(c.units), c.pixels) << c.units.x() << "," << c.units.y();
}

TEST(DialogUnits, SizesConvertPerAxis)
{
    EXPECT_EQ(dialogUnitsToPixels(QSize(200, 120)), QSize(300, 195));
}

TEST(DialogUnits, DialogFontIsCondensedEightPoint)
{
    const QFont font = dialogFont();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_EQ(font.pointSize(), 8);
}

TEST(Mnemonic, ShowsTextWithoutItsMarkers)
{
    // A doubled '&' stands for one, and a trailing '&' marks nothing and stays.
    const std::pair<QString, QString> cases[] = {
        {"&Save", "Save"}, {"R&&D", "R&D"}, {"Plain", "Plain"}, {"End&", "End&"}, {"", ""}};
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(withoutMnemonic(text), shown) << text.toStdString();
}

} // namespace
} // namespace pelmora
