// SPDX-License-Identifier: MIT
#pragma once

#include "emu/result.h"

#include <optional>
#include <string>

namespace pelmora::emu {

// Files of a directory reached through its descriptor, so that the directory
// that was locked is the one written, whatever its path comes to name.

// The file's contents; nothing inside the result's value if there is no such
// file; the system's reason if it cannot be read (a symlink is not followed).
[[nodiscard]] Result<std::optional<std::string>> readFileAt(int dirFd, const std::string& name);

// Writes a temporary file of a name of its own beside the target, created
// exclusively and never through a symlink, flushes it to disk and renames it
// over the target, so a crash leaves either the old file or the new one.
// The system's reason on failure, when nothing has changed.
[[nodiscard]] std::optional<std::string> writeFileAtomically(int dirFd, const std::string& name,
                                                             const std::string& contents);

// Removes the temporary files of saves that a crash cut short. Only for the
// directory's lock holder: nobody else may be saving.
void removeLeftoverTemporaries(int dirFd);

} // namespace pelmora::emu
