// SPDX-License-Identifier: MIT
#include "files/state_home.h"

#include <cstdlib>

namespace pelmora::files {

// Picks the first of XDG_STATE_HOME and HOME that holds an absolute path, treating an unset and a
// relative value alike, and only builds the path: no directory is created.
std::optional<std::filesystem::path> pelmoraStateDirectory(std::string_view name)
{
    const auto absolute = [](const char* value) -> std::optional<std::filesystem::path> {
        if (value == nullptr || !std::filesystem::path(value).is_absolute())
            return std::nullopt;
        return std::filesystem::path(value);
    };
    // name must be relative: an absolute right operand of / would replace the base.
    if (const auto base = absolute(std::getenv("XDG_STATE_HOME")))
        return *base / "pelmora" / name;
    if (const auto home = absolute(std::getenv("HOME")))
        return *home / ".local" / "state" / "pelmora" / name;
    return std::nullopt;
}

} // namespace pelmora::files
