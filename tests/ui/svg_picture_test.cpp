// SPDX-License-Identifier: MIT
#include "ui/svg_picture.h"

#include "ui/dark_picture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <utility>

namespace pelmora {
namespace {

// Checks that a picture widget renders its SVG once and then draws from the result, through label
// changes, repeated grabs, new sizes and palette switches. The fixture paints the window once, so
// the tests start from a render count of one. Other tests compare pixels with a direct rendering
// by QSvgRenderer or with the dark counterpart of the light colour.
const char* const kPicture = ":/pictures/test_picture.svg";

// A window with the picture under a label, as the panels have it.
class PictureUnderLabel : public ::testing::Test {
protected:
    PictureUnderLabel()
    {
        window.resize(120, 80);
        picture->setGeometry(0, 0, 120, 80);
        label->setGeometry(10, 10, 40, 12);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    // The window owns both children; the label is created after the picture and therefore lies
    // above it.
    SvgPicture* picture = new SvgPicture(QString::fromLatin1(kPicture), &window);
    QLabel* label = new QLabel(&window);
};

TEST_F(PictureUnderLabel, IsRenderedOnceHoweverOftenTheLabelOverItChanges)
{
    EXPECT_EQ(picture->renderCount(), 1);
    for (int i = 0; i < 10; ++i) {
        // The label has no background of its own, so a new text also repaints the picture beneath
        // it.
        label->setText(QString::number(i));
        QApplication::processEvents();
    }
    (void)window.grab();
    EXPECT_EQ(picture->renderCount(), 1);
}

TEST_F(PictureUnderLabel, IsRenderedAgainForANewSizeOnly)
{
    // One render came from the fixture and one from the first grab at 60 by 40; the second grab
    // adds none.
    picture->resize(60, 40);
    (void)picture->grab();
    (void)picture->grab();
    EXPECT_EQ(picture->renderCount(), 2);
}

TEST_F(PictureUnderLabel, ShowsWhatTheSvgRendersAtEachDevicePixelRatio)
{
    for (const qreal ratio : {1.0, 2.0}) {
        // The image is sized in device pixels, 240 by 160 at ratio 2, while painting stays in
        // logical coordinates once the ratio is set.
        QImage expected((QSizeF(picture->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::transparent);
        QPainter direct(&expected);
        QSvgRenderer(QString::fromLatin1(kPicture)).render(&direct, QRectF(QPointF(0, 0), picture->size()));
        direct.end();

        QImage shown(expected.size(), QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::transparent);
        picture->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
        EXPECT_EQ(shown, expected) << ratio;
    }
}

// The colour the picture shows at its centre, rendered as on screen.
QColor centreColour(QWidget& picture)
{
    // The label is a sibling and not a child of the picture, so it does not appear in this grab.
    return picture.grab().toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

QPalette darkPalette()
{
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    return dark;
}

TEST_F(PictureUnderLabel, UnderADarkPaletteIsDrawnInItsDarkColours)
{
    const QColor light = centreColour(*picture);
    picture->setPalette(darkPalette());
    EXPECT_EQ(centreColour(*picture), darkCounterpart(light));
    // A default palette sets no roles, so the widget inherits the application's palette again.
    picture->setPalette(QPalette());
    EXPECT_EQ(centreColour(*picture), light);
}

// A switch between light and dark renders it again once; other changes of
// the palette do not.
TEST_F(PictureUnderLabel, ASwitchBetweenLightAndDarkRendersItAgainOnce)
{
    const QPalette desktop = QApplication::palette();
    QPalette white = desktop;
    white.setColor(QPalette::Window, Qt::white);
    // Repeating the dark palette costs nothing, and neither does going from white to the desktop
    // palette, as both are light. Ending on the desktop palette also restores the application for
    // later tests.
    const std::pair<QPalette, int> switches[] = {
        {darkPalette(), 1}, {darkPalette(), 0}, {white, 1}, {desktop, 0}};
    for (const auto& [palette, renders] : switches) {
        const int before = picture->renderCount();
        QApplication::setPalette(palette);
        QApplication::processEvents();
        (void)window.grab();
        (void)window.grab();
        EXPECT_EQ(picture->renderCount() - before, renders)
            << palette.color(QPalette::Window).name().toStdString();
    }
}

} // namespace
} // namespace pelmora
