// SPDX-License-Identifier: MIT
#pragma once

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

} // namespace pelmora
