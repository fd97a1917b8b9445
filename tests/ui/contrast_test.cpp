// SPDX-License-Identifier: MIT
#include "ui/contrast.h"
#include "ui/dark_picture.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the colour arithmetic behind readable text and dark pictures. contrastRatio and
// relativeLuminance serve as the yardstick here: the first test pins the ratio to known values,
// and the later ones use both to judge readableOn and darkCounterpart. The last test takes its
// replacement colour from darkCounterpart too, so it checks which parts of an SVG are repainted
// and not the shade itself.
TEST(Contrast, RatiosAreWcags)
{
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), 1.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54}, // the lightest grey that passes on white
        {QColor(0x00, 0x00, 0xff), Qt::white, 8.59},
        {QColor(0xff, 0x00, 0x00), Qt::white, 4.00},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(Contrast, AColourIsMadeReadableKeepingItsHue)
{
    struct Case {
        QColor colour;
        QColor background;
        bool lighter; // which way it has to go
    };
    const Case cases[] = {
        {QColor(0x00, 0x99, 0x00), Qt::white, false},
        {Qt::red, Qt::white, false},
        {Qt::gray, Qt::white, false},
        {Qt::blue, QColor(0x1e, 0x1e, 0x1e), true},
        {QColor(0x8e, 0x44, 0xad), QColor(0x1e, 0x1e, 0x1e), true},
        {Qt::gray, QColor(0x80, 0x80, 0x80), false}, // no room above
    };
    // On a 0x80 grey, white reaches only about 1.05 / 0.266 = 3.9, short of 4.5, while black
    // reaches about 5.3, so the colour has to go darker there.
    for (const Case& c : cases) {
        const QColor readable = readableOn(c.colour, c.background, 4.5);
        EXPECT_GE(contrastRatio(readable, c.background), 4.5) << c.colour.name().toStdString();
        EXPECT_LT(contrastRatio(readable, c.background), 4.8) << "no further than needed";
        EXPECT_EQ(relativeLuminance(readable) > relativeLuminance(c.colour), c.lighter);
        // Qt reports a hue of -1 for a colour without saturation, so there is no hue to compare.
        if (c.colour.hslSaturation() > 0) {
            EXPECT_NEAR(readable.hslHueF(), c.colour.hslHueF(), 0.02) << c.colour.name().toStdString();
        }
    }
    // Black on white already has 21, and it comes back unchanged instead of being pulled down
    // towards 4.5.
    EXPECT_EQ(readableOn(Qt::black, Qt::white, 4.5), QColor(Qt::black)) << "readable already";
}

TEST(DarkPicture, ColoursAreMirroredKeepingTheirContrast)
{
    // The block diagrams' colours: page, card, block fill, lines and captions.
    const QColor colours[] = {QColor(0xee, 0xf2, 0xf6), QColor(0xff, 0xff, 0xff), QColor(0xe3, 0xed, 0xf7),
                              QColor(0x2b, 0x5d, 0x8c), QColor(0x66, 0x77, 0x88), QColor(0xb4, 0x45, 0x2f),
                              QColor(0xae, 0xbc, 0xcb)};
    for (const QColor& a : colours) {
        EXPECT_NEAR(a.hslHueF(), darkCounterpart(a).hslHueF(), 0.02) << a.name().toStdString();
        // The two ratios are divided, so the tolerance is relative: a contrast of 5.0 may become
        // 4.85 to 5.15.
        for (const QColor& b : colours)
            EXPECT_NEAR(contrastRatio(darkCounterpart(a), darkCounterpart(b)) / contrastRatio(a, b), 1.0,
                        0.03)
                << a.name().toStdString() << " " << b.name().toStdString();
    }
    EXPECT_LT(relativeLuminance(darkCounterpart(Qt::white)), 0.04);
    EXPECT_EQ(darkCounterpart(Qt::black), QColor(Qt::white));
}

TEST(DarkPicture, AnSvgsPaintIsReplacedAndNothingElse)
{
    // The id and the href look like hex colours but are names, and the text is content, so all
    // three must survive. Paint counts in attributes with either quote, in a style list, in short
    // form and in capitals.
    const QByteArray svg = R"(<svg><rect id="fff" fill="#ffffff" stroke='#000'/>)"
                           R"(<use href="#abc"/><path style="fill:#FFF;stroke: #000000"/>)"
                           R"(<stop stop-color="#ffffff"/><text>#ffffff</text></svg>)";
    const QString dark = darkCounterpart(Qt::white).name();
    const QByteArray expected = QStringLiteral(R"(<svg><rect id="fff" fill="%1" stroke='#ffffff'/>)"
                                               R"(<use href="#abc"/><path style="fill:%1;stroke: #ffffff"/>)"
                                               R"(<stop stop-color="%1"/><text>#ffffff</text></svg>)")
                                    .arg(dark)
                                    .toUtf8();
    EXPECT_EQ(darkenedSvg(svg), expected);
}

} // namespace
} // namespace pelmora
