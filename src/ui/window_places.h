// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <span>

class QSettings;

namespace pelmora {

class TemplateDialog;

// A window whose place is remembered under its template's name. A panel
// `showing` now takes a first-start place of its own; the main window always does.
struct PlacedWindow {
    TemplateDialog* window = nullptr;
    bool showing = true;
};

// Puts each window where it was last time if its screen still exists; the
// others showing get their first-start places (see firstStartLayout). The
// panels showing whose zoom is not remembered take the first-start zoom.
// Without settings every window gets its first-start place.
void placeWindows(QSettings* settings, const PlacedWindow& main, std::span<const PlacedWindow> panels);

// Remembers where each window that has been on screen is.
void rememberPlaces(QSettings& settings, std::span<const PlacedWindow> windows);

// A window's zoom in per cent, remembered under its name; nothing for a
// window without a name or never zoomed.
[[nodiscard]] std::optional<int> rememberedZoom(const QSettings& settings, const QString& name);
void rememberZoom(QSettings& settings, const QString& name, int zoom);

} // namespace pelmora
