// SPDX-License-Identifier: MIT
#include "ui/window_places.h"

#include "ui/screen_fit.h"
#include "ui/template_dialog.h"
#include "ui/window_layout.h"
#include "ui/zoom_steps.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <optional>
#include <vector>

namespace pelmora {
namespace {

// Puts the main window and its panels in place at start and keeps their places and zooms in the
// settings, under keys built from each window's settings name. placeWindows() computes a
// first-start layout, gives it to windows without a saved place, and sets its zoom on showing
// panels that remember none. rememberPlaces() writes the screen and geometry that savedFrame()
// reads back.
QString screenKey(const QString& key)
{
    return QStringLiteral("windows/%1/screen").arg(key);
}

QString geometryKey(const QString& key)
{
    return QStringLiteral("windows/%1/geometry").arg(key);
}

QString zoomKey(const QString& key)
{
    return QStringLiteral("windows/%1/zoom").arg(key);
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
    const QString& key = placed.window->settingsName();
    if (!settings || !settings->contains(geometryKey(key)))
        return std::nullopt;
    // The stored geometry leaves out the window's frame, so the allowance is added before the
    // rectangle is fitted to the screen; otherwise a title bar could end up outside it.
    const SavedPlace saved{settings->value(screenKey(key)).toString(),
                           settings->value(geometryKey(key)).toRect().marginsAdded(kFrameAllowance)};
    return restoredFrame(saved, screens);
}

QSize wantedFrame(const PlacedWindow& placed)
{
    return placed.window->contentSize().grownBy(frameMargins(*placed.window));
}

std::optional<int> zoomOf(QSettings* settings, const PlacedWindow& placed)
{
    return settings ? rememberedZoom(*settings, placed.window->settingsName()) : std::nullopt;
}

// A saved place wins over the first-start one. With neither, as for a hidden panel never placed,
// the window is left as it is.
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
    // The first-start places are laid out as if no place were remembered, so
    // the windows that take them keep clear of each other.
    std::vector<FirstStartPanel> shown;
    for (const PlacedWindow& panel : panels) {
        // Hidden panels take no room in the layout. Sizes go in as dialog units because the zoom
        // is still to be chosen.
        if (panel.showing)
            shown.push_back({panel.window->contentUnits(), zoomOf(settings, panel)});
    }
    const FirstStartLayout layout = firstStartLayout(main.window->screen()->availableGeometry(),
                                                     wantedFrame(main), shown, frameMargins(*main.window));
    for (const PlacedWindow& panel : panels) {
        // Done before any window is placed, since setZoom() resizes the window and would undo the
        // size placeIn() gives it.
        if (panel.showing && !zoomOf(settings, panel))
            panel.window->setZoom(layout.zoom);
    }
    const Tiling& tiling = layout.tiling;

    const std::vector<ScreenArea> screens = screenAreas();
    place(settings, main, tiling.main, screens);
    // Counts showing panels only, in the order they were added to the layout: if the second of
    // three is hidden, the first and third take tiles 0 and 1.
    std::size_t tile = 0;
    for (const PlacedWindow& panel : panels)
        place(settings, panel, panel.showing ? std::optional(tiling.panels[tile++]) : std::nullopt, screens);
}

void rememberPlaces(QSettings& settings, std::span<const PlacedWindow> windows)
{
    for (const PlacedWindow& placed : windows) {
        // A window has a handle once its native window exists, so one shown earlier and now hidden
        // is still remembered.
        if (!placed.window || !placed.window->windowHandle())
            continue; // never on screen: nothing to remember
        const QString& key = placed.window->settingsName();
        settings.setValue(screenKey(key), placed.window->screen()->name());
        settings.setValue(geometryKey(key), placed.window->geometry());
    }
}

std::optional<int> rememberedZoom(const QSettings& settings, const QString& name)
{
    bool number = false;
    const int zoom = settings.value(zoomKey(name)).toInt(&number);
    // toInt() reports failure for a missing key as well as for text that is no number, so a real 0
    // is not mistaken for either.
    if (name.isEmpty() || !number)
        return std::nullopt;
    return boundedZoom(zoom);
}

void rememberZoom(QSettings& settings, const QString& name, int zoom)
{
    // Windows without a name would all share one key, so their zoom is not stored.
    if (!name.isEmpty())
        settings.setValue(zoomKey(name), zoom);
}

} // namespace pelmora
