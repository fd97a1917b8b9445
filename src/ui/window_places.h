// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <span>

class QSettings;

namespace pelmora {

class TemplateDialog;

// A window whose place is remembered under `key`. A panel `showing` now takes
// a first-start place of its own; the main window always does.
struct PlacedWindow {
    QString key;
    TemplateDialog* window = nullptr;
    bool showing = true;
};

// Puts each window where it was last time if its screen still exists; the
// others showing get their first-start places (see tileWindows). Without
// settings every window gets its first-start place.
void placeWindows(QSettings* settings, const PlacedWindow& main, std::span<const PlacedWindow> panels);

// Remembers where each window that has been on screen is.
void rememberPlaces(QSettings& settings, std::span<const PlacedWindow> windows);

} // namespace pelmora
