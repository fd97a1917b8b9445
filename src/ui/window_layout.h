// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// First-start places, frame rectangles all: the main window in the top-left
// corner of the available area, the panels side by side or stacked, to its
// right or below it, whichever shows the most of the smallest panel. No two
// windows overlap; a panel that gets less than its full size scrolls.
struct Tiling {
    QRect main;
    std::vector<QRect> panels;
};
Tiling tileWindows(const QRect& available, const QSize& mainFrame, std::span<const QSize> panelFrames);

// A panel at first start: its template's size in dialog units, and its zoom
// when that is remembered from last time.
struct FirstStartPanel {
    QSize units;
    std::optional<int> zoom;
};

// The panels' first-start zoom and places, for the panels whose zoom is not
// remembered. The largest zoom from 100 % down to the smallest fitting zoom
// at which the panels show whole side by side (tileWindows); failing that,
// the largest at which each shows whole, the panels cascaded over each other
// beside the main window, so whichever is in front shows everything; failing
// that too, cascaded at the smallest fitting zoom, scrolling. The main
// window is never covered. `frame` is what a window's frame adds to its content.
struct FirstStartLayout {
    int zoom;
    Tiling tiling;
};
FirstStartLayout firstStartLayout(const QRect& available, const QSize& mainFrame,
                                  std::span<const FirstStartPanel> panels, const QMargins& frame);

// A screen by name and the part of it windows may use.
struct ScreenArea {
    QString name;
    QRect available;
};

// Where a window was: the screen it was on and its frame rectangle.
struct SavedPlace {
    QString screen;
    QRect frame;
};

// The saved frame, shrunk and moved into its screen's available area if that
// changed; nothing when that screen is gone.
std::optional<QRect> restoredFrame(const SavedPlace& saved, std::span<const ScreenArea> screens);

// The frame shrunk and moved as little as it takes to lie inside `area`.
QRect movedInto(const QRect& frame, const QRect& area);

} // namespace pelmora
