// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

class QSettings;

namespace pelmora {

// The look of every window. System: the style and palette Qt started with
// (the platform's, where it has a theme). Light and Dark: the Fusion style
// with a light or a dark palette, the same on every desktop.
enum class Theme { System, Light, Dark };

inline constexpr Theme kThemes[] = {Theme::System, Theme::Light, Theme::Dark};

// "system", "light", "dark": the words of --theme and of the settings.
[[nodiscard]] const char* themeWord(Theme theme);
[[nodiscard]] std::optional<Theme> themeFromWord(std::string_view word);

// Switches every window to the theme at once; pictures and charts follow
// their palettes.
void applyTheme(Theme theme);

// The theme to start with: the command line's for this run, else the one
// the user last chose, else System.
[[nodiscard]] Theme startTheme(std::optional<Theme> commandLine, const QSettings* settings);
// Remembers the user's choice for the next runs.
void rememberTheme(QSettings& settings, Theme theme);

} // namespace pelmora
