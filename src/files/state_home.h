// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelmora::files {

// Where this program keeps `name` between runs: $XDG_STATE_HOME/pelmora/NAME,
// else ~/.local/state/pelmora/NAME; nothing when neither variable is an
// absolute path (the caller says what then has nowhere to go).
[[nodiscard]] std::optional<std::filesystem::path> pelmoraStateDirectory(std::string_view name);

} // namespace pelmora::files
