// SPDX-License-Identifier: MIT
#include "widgets/lamp_picture.h"
#include "widgets/led.h"

#include "paint_counter.h"
#include "ui/template_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Differs from every face and frame colour tested here, so a pixel of this colour means that the
// lamp left the window visible there.
const QRgb kBackground = qRgb(0, 128, 128);

struct Look {
    LedColor colour;
    LedMode mode;
    LedShape shape;
};

// The lamp as it lands on a window painted in the background colour, on a
// device of the given pixel ratio.
QImage drawOnBackground(const CLed& led, const Look& look, qreal ratio = 1)
{
    // The image is sized in device pixels: a 16 x 16 lamp at ratio 1.25 needs 20 x 20. The format
    // has no alpha, so see-through parts of the lamp show the fill colour.
    QImage image((QSizeF(led.size()) * ratio).toSize(), QImage::Format_RGB32);
    // Has to be set before the painter starts, so that DrawLed works in logical pixels at every
    // ratio.
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    QPainter painter(&image);
    led.DrawLed(painter, look.colour, look.mode, look.shape);
    return image;
}

// The device pixel under a point given in logical pixels.
QRgb pixelAt(const QImage& image, QPointF logical)
{
    // The conversion truncates to the pixel that contains the point: 7.5 at ratio 1.25 is 9.375,
    // which is pixel 9. Callers pass half values, the centres of logical pixels, to stay clear of
    // pixel borders.
    const QPointF device = logical * image.devicePixelRatio();
    return image.pixel(static_cast<int>(device.x()), static_cast<int>(device.y()));
}

// Includes fractional ratios, at which logical pixel edges needn't fall on device pixel edges. The
// 16-pixel cell still gets whole sizes: 16, 20, 24 and 32.
const qreal kRatios[] = {1, 1.25, 1.5, 2};

TEST(Led, EveryLookShowsItsFaceColourOverTheWindowAtEveryRatio)
{
    const struct {
        LedColor colour;
        QRgb lit, unlit;
    } colours[] = {
        {LedColor::Red, qRgb(255, 0, 0), qRgb(128, 0, 0)},
        {LedColor::Green, qRgb(0, 255, 0), qRgb(0, 128, 0)},
        {LedColor::Yellow, qRgb(255, 255, 0), qRgb(128, 128, 0)},
        {LedColor::Blue, qRgb(0, 0, 255), qRgb(0, 0, 128)},
    };
    const QRgb grey = qRgb(128, 128, 128);

    CLed led;
    // At exactly 16 x 16 the lamp's square starts at the control's origin, so the points below are
    // also coordinates within the lamp.
    led.resize(16, 16);
    for (const qreal ratio : kRatios) {
        for (const auto& c : colours) {
            for (const LedShape shape : {LedShape::Round, LedShape::Square}) {
                // Unlit faces have the lit colour's channels at 128 instead of 255, while a
                // disabled lamp is the same grey whatever its colour.
                const struct {
                    LedMode mode;
                    QRgb face;
                } modes[] = {{LedMode::On, c.lit}, {LedMode::Off, c.unlit}, {LedMode::Disabled, grey}};
                for (const auto& m : modes) {
                    // The face is around the centre; the corners are see-through.
                    const QImage drawn = drawOnBackground(led, {c.colour, m.mode, shape}, ratio);
                    for (const QPointF face : {QPointF(7.5, 7.5), QPointF(9.5, 9.5), QPointF(8.5, 5.5)})
                        EXPECT_EQ(pixelAt(drawn, face), m.face)
                            << ratio << " " << face.x() << "," << face.y();
                    EXPECT_EQ(pixelAt(drawn, {0.5, 0.5}), kBackground) << ratio;
                    EXPECT_EQ(pixelAt(drawn, {15.5, 15.5}), kBackground) << ratio;
                    // Halfway down the left side, where a round lamp reaches furthest out, column
                    // 1 is still margin.
                    EXPECT_EQ(pixelAt(drawn, {1.5, 7.5}), kBackground) << ratio;
                }
            }
        }
    }
}

// The square's frame lies on whole logical pixels: at ratio 1 it keeps hard
// edges, white at the top and left, dark at the bottom and right.
TEST(Led, SquareFrameIsRaised)
{
    CLed led;
    led.resize(16, 16);
    const QImage drawn = drawOnBackground(led, {LedColor::Green, LedMode::On, LedShape::Square});
    const QRgb white = qRgb(255, 255, 255);
    const QRgb lightGrey = qRgb(192, 192, 192);
    const QRgb darkGrey = qRgb(128, 128, 128);
    // Walks outside in. The frame runs from 2 to 12, and its dark sides own the shared corners
    // (12, 2) and (2, 12). A light grey ring lies at 3 and 11, the face fills 4 to 10, and 1 and
    // 13 are already background.
    const struct {
        QPoint at;
        QRgb colour;
    } cases[] = {
        {{2, 2}, white},           {{11, 2}, white},
        {{2, 11}, white},          {{12, 2}, darkGrey},
        {{12, 12}, darkGrey},      {{2, 12}, darkGrey},
        {{3, 3}, lightGrey},       {{11, 11}, lightGrey},
        {{4, 4}, qRgb(0, 255, 0)}, {{10, 10}, qRgb(0, 255, 0)},
        {{13, 7}, kBackground},    {{7, 1}, kBackground},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn.pixel(c.at), c.colour) << c.at.x() << "," << c.at.y();
}

// Drawn for the ratio, not a ratio-1 picture scaled up: the round lamp's
// edge is smooth at the finer pixels, and it covers the same part of its
// cell at every ratio.
TEST(Led, RoundLampIsDrawnForTheDevicePixelRatio)
{
    // Adds up opacity, with partly covered pixels counting in part, and divides by the device
    // pixels per logical pixel. At ratio 2, four opaque device pixels give 4 / 4 = 1, so results
    // are comparable between ratios.
    const auto coverage = [](const QImage& picture) {
        double alpha = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                alpha += qAlpha(picture.pixel(x, y)) / 255.0;
        const qreal ratio = picture.devicePixelRatio();
        return alpha / (ratio * ratio);
    };
    // This reference is still read after further lampPicture calls, so pictures handed out earlier
    // must stay valid when others are drawn.
    const QImage& single = lampPicture(LedColor::Green, LedMode::On, LedShape::Round, 1);
    ASSERT_EQ(single.size(), QSize(16, 16));
    for (const qreal ratio : kRatios) {
        const QImage& picture = lampPicture(LedColor::Green, LedMode::On, LedShape::Round, ratio);
        EXPECT_EQ(picture.size(), QSize(16, 16) * ratio);
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
        // The 5 % leaves room for the rim, whose antialiased pixels add up slightly differently at
        // each ratio.
        EXPECT_NEAR(coverage(picture), coverage(single), coverage(single) * 0.05) << ratio;
    }

    const QImage& doubled = lampPicture(LedColor::Green, LedMode::On, LedShape::Round, 2);
    // Counts 2 x 2 blocks holding more than one colour. Of the 256 blocks, a ratio-1 picture
    // doubled in size would have none.
    int mixedBlocks = 0;
    // Counts pixels that are neither fully opaque nor fully see-through, which antialiasing leaves
    // along the rim.
    int partlyCovered = 0;
    for (int y = 0; y < 32; y += 2) {
        for (int x = 0; x < 32; x += 2) {
            const QRgb corner = doubled.pixel(x, y);
            mixedBlocks += doubled.pixel(x + 1, y) != corner || doubled.pixel(x, y + 1) != corner ||
                           doubled.pixel(x + 1, y + 1) != corner;
        }
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            partlyCovered += qAlpha(doubled.pixel(x, y)) > 0 && qAlpha(doubled.pixel(x, y)) < 255;
    EXPECT_GE(mixedBlocks, 30) << "2 x 2 blocks of one colour are a ratio-1 picture doubled";
    EXPECT_GE(partlyCovered, 30) << "the rim at ratio 2 is antialiased";
}

TEST(Led, EachLookIsDrawnOncePerRatio)
{
    CLed led;
    led.resize(20, 20);
    const Look look{LedColor::Yellow, LedMode::Off, LedShape::Round};
    // The count is shared by all lamps in the process and other tests draw too, so only the
    // increase is meaningful. Ratios 3 and 1.75 are outside kRatios, which keeps pictures drawn by
    // those tests from hiding a render here.
    const int before = lampRenderCount();
    for (int paint = 0; paint < 3; ++paint)
        (void)drawOnBackground(led, look, 3);
    // Three paints of one look at one ratio cost a single render; the later two reuse its picture.
    EXPECT_EQ(lampRenderCount(), before + 1);
    (void)drawOnBackground(led, look, 1.75);
    (void)drawOnBackground(led, {LedColor::Yellow, LedMode::On, LedShape::Round}, 3);
    // One render for the first look, one for the same look at a new ratio, and one for a new mode
    // at the old ratio.
    EXPECT_EQ(lampRenderCount(), before + 3);
}

TEST(Led, SquareIsCentredInLargeControlsAndAtTheTopLeftOfSmallOnes)
{
    // Centring halves the spare space and rounds down: 20 x 18 gives (2, 1), and 21 gives 2. It
    // applies only if both sides hold 16 pixels, so 15 x 30 and 40 x 10 start at (0, 0) even along
    // their long side.
    const struct {
        QSize client;
        QPoint origin;
    } cases[] = {
        {{16, 16}, {0, 0}}, {{20, 18}, {2, 1}}, {{15, 30}, {0, 0}}, {{40, 10}, {0, 0}}, {{21, 21}, {2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLed::targetSquare(c.client), QRect(c.origin, QSize(16, 16))) << c.client.width();
}

// A window painted in one colour, with a lamp on it.
class LedOnWindow : public ::testing::Test {
protected:
    LedOnWindow()
    {
        window.resize(60, 60);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(kBackground));
        window.setPalette(palette);
        // In a 20 x 18 control the lamp's square starts at (2, 1). The tests therefore address a
        // lamp pixel as control origin + square offset + position in the square, such as 10 + 2 +
        // 7.
        led->setGeometry(10, 10, 20, 18);
    }

    QWidget window;
    // The window owns the lamp and deletes it. It has to be declared first, because it is passed
    // here as the parent.
    CLed* led = new CLed(&window);
};

TEST_F(LedOnWindow, UnsetLampIsUnlitRedOverTheWindow)
{
    EXPECT_EQ(led->colour(), LedColor::Red);
    EXPECT_EQ(led->mode(), LedMode::Off);
    EXPECT_EQ(led->shape(), LedShape::Round);

    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(10 + 2 + 7, 10 + 1 + 7), qRgb(128, 0, 0));
    // The square's own corner, see-through around the round lamp; the next check is the control's
    // corner, outside the square.
    EXPECT_EQ(shown.pixel(10 + 2, 10 + 1), kBackground);
    EXPECT_EQ(shown.pixel(10, 10), kBackground);
}

TEST_F(LedOnWindow, SetLedShowsTheNewLook)
{
    led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(10 + 2 + 7, 10 + 1 + 7), qRgb(0, 0, 255));
}

TEST_F(LedOnWindow, NarrowControlCutsTheLamp)
{
    // One pixel too narrow for the square, so the lamp isn't centred: it starts at the control's
    // top left and loses its last column.
    led->setGeometry(10, 10, 15, 30);
    led->SetLed(LedColor::Green, LedMode::On, LedShape::Square);
    const QImage shown = window.grab().toImage();
    // The face spans x 4 .. 10 of the square; the cut leaves the frame's right edge off.
    EXPECT_EQ(shown.pixel(10 + 7, 10 + 7), qRgb(0, 255, 0));
    // The control covers x 10 to 24, so 25 is the first window pixel beside it and must not be
    // painted on.
    EXPECT_EQ(shown.pixel(10 + 15, 10 + 7), kBackground);
}

// Counts the paints a widget gets.
TEST_F(LedOnWindow, RepaintsOnlyWhenTheLookChanges)
{
    window.show();
    // Gets the paints caused by showing the window out of the way before counting starts.
    QApplication::processEvents();
    test::PaintCounter counter(*led);
    led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
    EXPECT_EQ(counter.paints, 0) << "a change is painted later, not at once";
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // Setting the look already shown must not schedule a paint, however often it is repeated.
    for (int tick = 0; tick < 5; ++tick) {
        led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 1);
}

// A lamp whose state is not known is grey, and is read so.
TEST_F(LedOnWindow, ADisabledLampIsGreyAndReadsUnknownUntilEnabledAgain)
{
    led->setAccessibleName(QStringLiteral("Lock"));
    led->SetLed(LedColor::Green, LedMode::On, LedShape::Round);
    // Grabs the window anew on each call, so every check sees the lamp's current state.
    const auto face = [&] { return window.grab().toImage().pixel(10 + 2 + 7, 10 + 1 + 7); };
    // Qt owns this interface, so it isn't deleted here. It is queried once and must report each
    // later state of the lamp.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(led);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(face(), qRgb(0, 255, 0));
    // The accessible name reads the lamp's state; the name given to the control moves to the
    // description, as checked below.
    EXPECT_EQ(reader->text(QAccessible::Name), "On");

    led->setEnabled(false);
    EXPECT_EQ(face(), qRgb(128, 128, 128));
    EXPECT_EQ(led->shownMode(), LedMode::Disabled);
    EXPECT_EQ(reader->text(QAccessible::Name), "Unknown");
    EXPECT_EQ(reader->text(QAccessible::Description), "Lock");
    EXPECT_TRUE(reader->state().disabled);
    // The new look is stored although the lamp stays grey. Enabling it then shows unlit green, not
    // the lit green from before it was disabled.
    led->SetLed(LedColor::Green, LedMode::Off, LedShape::Round);
    EXPECT_EQ(face(), qRgb(128, 128, 128)) << "a new look waits until the lamp is known again";

    led->setEnabled(true);
    EXPECT_EQ(face(), qRgb(0, 128, 0));
    EXPECT_EQ(reader->text(QAccessible::Name), "Off");
    EXPECT_FALSE(reader->state().disabled);
}

TEST_F(LedOnWindow, OnlyALampThatWasNotGreyIsRepaintedWhenDisabled)
{
    window.show();
    // Grey through its mode while the control itself is still enabled, so disabling it next
    // changes nothing visible.
    led->SetLed(LedColor::Red, LedMode::Disabled, LedShape::Round);
    QApplication::processEvents();
    test::PaintCounter counter(*led);
    // QWidget by default updates on an enabled change, so the zero paints expected below depend on
    // the lamp comparing what it shows before and after.
    led->setEnabled(false);
    led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "grey stays grey";
    led->setEnabled(true);
    QApplication::processEvents();
    // Enabling reveals the blue look set in the meantime, which takes one paint.
    EXPECT_EQ(counter.paints, 1);
    led->setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

TEST(LedFactory, PlacesLampsByIdInATemplate)
{
    TemplateDialog dialog(DialogTemplate{1,
                                         "Lamps",
                                         60,
                                         30,
                                         false,
                                         true,
                                         true,
                                         {{1136, ControlKind::Custom, "", 5, 5, 10, 10},
                                          {1137, ControlKind::Custom, "", 20, 5, 10, 10}}},
                          nullptr, createLedControl);
    // Stops the test if a lamp is missing, as the position check dereferences the pointer.
    ASSERT_NE(dialog.control<CLed>(1136), nullptr);
    ASSERT_NE(dialog.control<CLed>(1137), nullptr);
    // Template coordinates are not pixels: 20 across becomes 30 and 5 down becomes 8.
    EXPECT_EQ(dialog.control<CLed>(1137)->geometry().topLeft(), QPoint(30, 8));
}

// A lamp in a window zoomed to 200 % is the 100 % lamp drawn at twice the
// pixels, not a picture enlarged.
TEST(LedFactory, LampsGrowWithTheirWindowsZoom)
{
    // A 32-pixel cell at ratio 1 and the default 16-pixel cell at ratio 2 both need 32 x 32 device
    // pixels, and must match in each of them.
    const QImage& zoomed = lampPicture(LedColor::Green, LedMode::On, LedShape::Round, 1, 32);
    const QImage& doubled = lampPicture(LedColor::Green, LedMode::On, LedShape::Round, 2);
    ASSERT_EQ(zoomed.size(), doubled.size());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(zoomed.pixel(x, y), doubled.pixel(x, y)) << x << "," << y;

    TemplateDialog dialog(
        DialogTemplate{
            1, "Lamps", 60, 30, false, true, true, {{1136, ControlKind::Custom, "", 5, 5, 12, 11}}},
        nullptr, createLedControl);
    CLed& led = *dialog.control<CLed>(1136);
    led.SetLed(LedColor::Green, LedMode::On, LedShape::Square);
    // The face spans 4 .. 10 of the 16-pixel square, 8 .. 21 of the doubled one.
    const auto pixelAt = [&led](int cell, int x, int y) {
        return led.grab().toImage().pixel(CLed::targetSquare(led.size(), cell).topLeft() + QPoint(x, y));
    };
    const QRgb face = qRgb(0, 255, 0);
    EXPECT_EQ(pixelAt(16, 8, 8), face);
    // (15, 15) lies outside the face at 100 % but inside it at 200 %, so this pair of checks shows
    // that the lamp really grew.
    EXPECT_NE(pixelAt(16, 15, 15), face);
    dialog.setZoom(200);
    EXPECT_EQ(pixelAt(32, 8, 8), face);
    EXPECT_EQ(pixelAt(32, 15, 15), face);
    // The last face pixel: column 10 of the small square covers columns 20 and 21 of the doubled
    // one.
    EXPECT_EQ(pixelAt(32, 21, 21), face);
}

} // namespace
} // namespace pelmora
