// SPDX-License-Identifier: MIT
#include "ui/theme.h"

#include "ui/contrast.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <iterator>

namespace pelmora {
namespace {

// Switches the whole application between the style it started with and Fusion under a light or
// dark palette, and keeps the choice in the settings as a word. startTheme() picks the theme for a
// run, applyTheme() installs it, and rememberTheme() writes the word that startTheme() reads back.
// The starting style's name is read once, so it has to be taken before applyTheme() first sets a
// style.
const char* const kSettingsKey = "appearance/theme";
constexpr double kReadable = 4.5; // WCAG's least contrast for text

// The style Qt chose at start. Taken at the first switch, before any theme
// has changed it.
const QString& startStyle()
{
    // Keeps the name, not the QStyle pointer: QApplication deletes the old style when a new one is
    // set.
    static const QString name = QApplication::style()->name();
    return name;
}

// Fusion's own light palette, its selection made dark enough for white text.
QPalette lightPalette(const QStyle& fusion)
{
    QPalette palette = fusion.standardPalette();
    palette.setColor(QPalette::Highlight, readableOn(palette.color(QPalette::Highlight),
                                                     palette.color(QPalette::HighlightedText), kReadable));
    // Against white this grey has a contrast of about 5.3, above kReadable.
    palette.setColor(QPalette::PlaceholderText, QColor(0x6b, 0x6b, 0x6b));
    return palette;
}

QPalette darkPalette()
{
    struct RoleColour {
        QPalette::ColorRole role;
        QRgb colour;
    };
    // The values carry no alpha byte; QColor(QRgb) ignores alpha and makes each colour opaque.
    static constexpr RoleColour kColours[] = {
        {QPalette::Window, 0x2d2d2d},
        {QPalette::WindowText, 0xe8e8e8},
        {QPalette::Base, 0x1e1e1e},
        {QPalette::AlternateBase, 0x262626},
        {QPalette::Text, 0xe8e8e8},
        {QPalette::PlaceholderText, 0x9a9a9a},
        {QPalette::Button, 0x383838},
        {QPalette::ButtonText, 0xe8e8e8},
        {QPalette::BrightText, 0xff7b7b},
        {QPalette::ToolTipBase, 0x383838},
        {QPalette::ToolTipText, 0xe8e8e8},
        {QPalette::Highlight, 0x2f65a8},
        {QPalette::HighlightedText, 0xffffff},
        {QPalette::Link, 0x7ab4f5},
        {QPalette::LinkVisited, 0xb39ddb},
        {QPalette::Light, 0x505050},
        {QPalette::Midlight, 0x424242},
        {QPalette::Mid, 0x262626},
        {QPalette::Dark, 0x1a1a1a},
        {QPalette::Shadow, 0x0a0a0a},
    };
    // Greyed out, as disabled controls are on a light desktop.
    static constexpr RoleColour kDisabled[] = {
        {QPalette::WindowText, 0x7a7a7a}, {QPalette::Text, 0x7a7a7a},
        {QPalette::ButtonText, 0x7a7a7a}, {QPalette::HighlightedText, 0x9a9a9a},
        {QPalette::Highlight, 0x424242},
    };
    QPalette palette;
    // setColor() without a group fills the active, inactive and disabled groups alike, so the
    // disabled colours must be set after this loop or they would be overwritten.
    for (const RoleColour& entry : kColours)
        palette.setColor(entry.role, QColor(entry.colour));
    for (const RoleColour& entry : kDisabled)
        palette.setColor(QPalette::Disabled, entry.role, QColor(entry.colour));
    return palette;
}

} // namespace

const char* themeWord(Theme theme)
{
    switch (theme) {
    case Theme::Light:
        return "light";
    case Theme::Dark:
        return "dark";
    case Theme::System:
        break;
    }
    return "system";
}

std::optional<Theme> themeFromWord(std::string_view word)
{
    // Searches by way of themeWord(), so both directions share one set of words. The match is
    // exact: "Dark" or an empty word finds nothing.
    const auto* found =
        std::find_if(std::begin(kThemes), std::end(kThemes), [&](Theme t) { return word == themeWord(t); });
    if (found == std::end(kThemes))
        return std::nullopt;
    return *found;
}

void applyTheme(Theme theme)
{
    // Called for Light and Dark too, though only System uses the name: the first call must come
    // before any setStyle() below.
    const QString systemStyle = startStyle();
    if (theme == Theme::System) {
        QApplication::setStyle(QStyleFactory::create(systemStyle));
        QApplication::setPalette(QPalette()); // no colour of ours: the style's and the platform's
        return;
    }
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // The light palette is read from the style object, so this comes before the application takes
    // it over.
    const QPalette palette = theme == Theme::Dark ? darkPalette() : lightPalette(*fusion);
    QApplication::setStyle(fusion); // the application owns it now
    // Set after the style, since a style switch can put the application's colours back to
    // defaults.
    QApplication::setPalette(palette);
}

Theme startTheme(std::optional<Theme> commandLine, const QSettings* settings)
{
    if (commandLine)
        return *commandLine;
    if (!settings)
        return Theme::System;
    // A missing key reads as an empty string, which matches no word, so it ends as System just
    // like an unknown word.
    return themeFromWord(settings->value(QLatin1String(kSettingsKey)).toString().toStdString())
        .value_or(Theme::System);
}

void rememberTheme(QSettings& settings, Theme theme)
{
    settings.setValue(QLatin1String(kSettingsKey), QLatin1String(themeWord(theme)));
}

} // namespace pelmora
