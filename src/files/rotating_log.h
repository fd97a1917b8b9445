// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora::files {

// A log kept in two parts: lines go to `current`; a line that would take it
// past the part size first moves it to `older` (in place of the one there),
// so the log never holds much more than two parts.
struct RotatingLog {
    std::filesystem::path current;
    std::filesystem::path older;
    std::size_t partBytes = 0;
};

// Appends one line (ending in '\n'), written through before it returns, as
// an output file takes it (a part cut short mid-line goes on below that
// line). Or the problem, a phrase that follows a colon.
[[nodiscard]] Result<Done> appendLine(const RotatingLog& log, std::string_view line);

// Creates the directory and the parents it lacks, each new one for the user
// alone (0700). Or the problem, a phrase that follows a colon.
[[nodiscard]] Result<Done> makePrivateDirectories(const std::filesystem::path& dir);

} // namespace pelmora::files
