// SPDX-License-Identifier: MIT
#include "ui/window_places.h"

#include "ui/screen_fit.h"
#include "ui/template_dialog.h"
#include "ui/window_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <optional>
#include <vector>

namespace pelmora {
namespace {

QString screenKey(const QString& key)
{
    return QStringLiteral("windows/%1/screen").arg(key);
}

QString geometryKey(const QString& key)
{
    return QStringLiteral("windows/%1/geometry").arg(key);
}

std::vector<ScreenArea> screenAreas()
{
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back({screen->name(), screen->availableGeometry()});
    return areas;
}

// The window's frame where it was, from its remembered client geometry.
std::optional<QRect> savedFrame(QSettings* settings, const PlacedWindow& placed,
                                std::span<const ScreenArea> screens)
{
    if (!settings || !settings->contains(geometryKey(placed.key)))
        return std::nullopt;
    const SavedPlace saved{settings->value(screenKey(placed.key)).toString(),
                           settings->value(geometryKey(placed.key)).toRect().marginsAdded(kFrameAllowance)};
    return restoredFrame(saved, screens);
}

QSize wantedFrame(const PlacedWindow& placed)
{
    return placed.window->contentSize().grownBy(frameMargins(*placed.window));
}

void place(QSettings* settings, const PlacedWindow& placed, const std::optional<QRect>& firstStart,
           std::span<const ScreenArea> screens)
{
    if (const std::optional<QRect> frame = savedFrame(settings, placed, screens))
        placed.window->placeIn(*frame);
    else if (firstStart)
        placed.window->placeIn(*firstStart);
}

} // namespace

void placeWindows(QSettings* settings, const PlacedWindow& main, std::span<const PlacedWindow> panels)
{
    // The first-start places are tiled as if nothing were remembered, so the
    // windows that take them keep clear of each other.
    std::vector<QSize> panelFrames;
    for (const PlacedWindow& panel : panels) {
        if (panel.showing)
            panelFrames.push_back(wantedFrame(panel));
    }
    const Tiling tiling =
        tileWindows(main.window->screen()->availableGeometry(), wantedFrame(main), panelFrames);

    const std::vector<ScreenArea> screens = screenAreas();
    place(settings, main, tiling.main, screens);
    std::size_t tile = 0;
    for (const PlacedWindow& panel : panels)
        place(settings, panel, panel.showing ? std::optional(tiling.panels[tile++]) : std::nullopt, screens);
}

void rememberPlaces(QSettings& settings, std::span<const PlacedWindow> windows)
{
    for (const PlacedWindow& placed : windows) {
        if (!placed.window || !placed.window->windowHandle())
            continue; // never on screen: nothing to remember
        settings.setValue(screenKey(placed.key), placed.window->screen()->name());
        settings.setValue(geometryKey(placed.key), placed.window->geometry());
    }
}

} // namespace pelmora
