// SPDX-License-Identifier: MIT
#include "widgets/led.h"

#include "paint_counter.h"
#include "res/resource_paths.h"
#include "ui/template_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

const QRgb kBackground = qRgb(0, 128, 128);
const QRgb kMagenta = qRgb(255, 0, 255);

struct Look {
    LedColor colour;
    LedMode mode;
    LedShape shape;
};

// The lamp as it lands on a window painted in the background colour.
QImage drawOnBackground(const CLed& led, const Look& look)
{
    QImage image(led.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    led.DrawLed(painter, look.colour, look.mode, look.shape);
    return image;
}

TEST(Led, EveryLookTakesItsCellAndShowsItsFaceColour)
{
    const struct {
        LedColor colour;
        int row;
        QRgb lit, unlit;
    } colours[] = {
        {LedColor::Red, 0, qRgb(255, 0, 0), qRgb(128, 0, 0)},
        {LedColor::Green, 1, qRgb(0, 255, 0), qRgb(0, 128, 0)},
        {LedColor::Yellow, 2, qRgb(255, 255, 0), qRgb(128, 128, 0)},
        {LedColor::Blue, 3, qRgb(0, 0, 255), qRgb(0, 0, 128)},
    };
    const struct {
        LedShape shape;
        int firstRow;
    } shapes[] = {{LedShape::Round, 0}, {LedShape::Square, 4}};
    const QRgb grey = qRgb(128, 128, 128);

    CLed led;
    led.resize(16, 16);
    for (const auto& c : colours) {
        for (const auto& s : shapes) {
            const struct {
                LedMode mode;
                int column;
                QRgb face;
            } modes[] = {{LedMode::On, 0, c.lit}, {LedMode::Off, 1, c.unlit}, {LedMode::Disabled, 2, grey}};
            for (const auto& m : modes) {
                const Look look{c.colour, m.mode, s.shape};
                EXPECT_EQ(CLed::sourceCell(look.colour, look.mode, look.shape),
                          QRect(m.column * 16, (s.firstRow + c.row) * 16, 16, 16));
                // The face is at the centre; the corners are see-through.
                const QImage drawn = drawOnBackground(led, look);
                EXPECT_EQ(drawn.pixel(7, 7), m.face) << c.row << " " << m.column << " " << s.firstRow;
                EXPECT_EQ(drawn.pixel(0, 0), kBackground);
                EXPECT_EQ(drawn.pixel(15, 15), kBackground);
            }
        }
    }
}

TEST(Led, CellsNamedInTheDocumentationLandWhereExpected)
{
    EXPECT_EQ(CLed::sourceCell(LedColor::Blue, LedMode::On, LedShape::Round).topLeft(), QPoint(0, 48));
    EXPECT_EQ(CLed::sourceCell(LedColor::Yellow, LedMode::Disabled, LedShape::Square).topLeft(),
              QPoint(32, 96));
}

TEST(Led, OnlyMagentaLetsTheWindowShowThrough)
{
    const QImage strip = QImage(QString::fromLatin1(res::kLedStrip)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(strip.size(), QSize(48, 128));
    CLed led;
    led.resize(16, 16);
    for (const Look look : {Look{LedColor::Green, LedMode::On, LedShape::Round},
                            Look{LedColor::Blue, LedMode::Disabled, LedShape::Square}}) {
        const QRect cell = CLed::sourceCell(look.colour, look.mode, look.shape);
        const QImage drawn = drawOnBackground(led, look);
        int seeThrough = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb source = strip.pixel(cell.x() + x, cell.y() + y);
                const bool transparent = source == kMagenta;
                seeThrough += transparent;
                EXPECT_EQ(drawn.pixel(x, y), transparent ? kBackground : source) << x << "," << y;
            }
        }
        // The lamp fills only the 11 x 11 pixels at 2 .. 12.
        EXPECT_GE(seeThrough, 16 * 16 - 11 * 11);
    }
}

TEST(Led, SquareIsCentredInLargeControlsAndAtTheTopLeftOfSmallOnes)
{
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
        led->setGeometry(10, 10, 20, 18);
    }

    QWidget window;
    CLed* led = new CLed(&window);
};

TEST_F(LedOnWindow, UnsetLampIsUnlitRedOverTheWindow)
{
    EXPECT_EQ(led->colour(), LedColor::Red);
    EXPECT_EQ(led->mode(), LedMode::Off);
    EXPECT_EQ(led->shape(), LedShape::Round);

    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixel(10 + 2 + 7, 10 + 1 + 7), qRgb(128, 0, 0));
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
    led->setGeometry(10, 10, 15, 30);
    led->SetLed(LedColor::Green, LedMode::On, LedShape::Square);
    const QImage shown = window.grab().toImage();
    // The face spans x 4 .. 10 of the square; the cut leaves the frame's right edge off.
    EXPECT_EQ(shown.pixel(10 + 7, 10 + 7), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(10 + 15, 10 + 7), kBackground);
}

TEST(Led, StaysCrispAtTwiceTheDevicePixelRatio)
{
    const QImage strip = QImage(QString::fromLatin1(res::kLedStrip)).convertToFormat(QImage::Format_RGB32);
    CLed led;
    led.resize(16, 16);
    const Look look{LedColor::Green, LedMode::On, LedShape::Round};
    const QRect cell = CLed::sourceCell(look.colour, look.mode, look.shape);
    QImage image(32, 32, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(kBackground);
    QPainter painter(&image);
    led.DrawLed(painter, look.colour, look.mode, look.shape);
    painter.end();
    // Every strip pixel becomes a 2 x 2 block of exactly its colour: no blur.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb source = strip.pixel(cell.x() + x / 2, cell.y() + y / 2);
            EXPECT_EQ(image.pixel(x, y), source == kMagenta ? kBackground : source) << x << "," << y;
        }
    }
}

// Counts the paints a widget gets.
TEST_F(LedOnWindow, RepaintsOnlyWhenTheLookChanges)
{
    window.show();
    QApplication::processEvents();
    test::PaintCounter counter(*led);
    led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
    EXPECT_EQ(counter.paints, 0) << "a change is painted later, not at once";
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    for (int tick = 0; tick < 5; ++tick) {
        led->SetLed(LedColor::Blue, LedMode::On, LedShape::Round);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 1);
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
    ASSERT_NE(dialog.control<CLed>(1136), nullptr);
    ASSERT_NE(dialog.control<CLed>(1137), nullptr);
    EXPECT_EQ(dialog.control<CLed>(1137)->geometry().topLeft(), QPoint(30, 8));
}

} // namespace
} // namespace pelmora
