// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pelmora::files {

// A file's whole text, or why it was not read.
struct FileText {
    std::optional<std::string> text;
    std::string problem;  // a phrase that follows "cannot read FILE: "
    bool missing = false; // there is no such file
};

// Reads a regular file whole, up to `maxBytes`. Anything else (a directory,
// a FIFO, a device) is refused by its kind before it is opened, and checked
// again once it is open; the open never blocks, so a FIFO with no writer or a
// device cannot hold the caller. A larger file is refused, not cut short.
[[nodiscard]] FileText readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// The same for a file of a directory reached through its descriptor; a
// symbolic link there is refused, never followed.
[[nodiscard]] FileText readRegularFileAt(int dirFd, const std::string& name, std::size_t maxBytes);

} // namespace pelmora::files
