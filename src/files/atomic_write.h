// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace pelmora::files {

// Whether a write waits until the disk holds it. A file that only describes
// the running process is worth nothing after a crash, and need not wait.
enum class Durability { UntilOnDisk, WhileRunning };

// Writes a temporary file of a name of its own beside the target, created
// exclusively and never through a symbolic link, flushes it to disk and
// renames it over the target, so a crash leaves either the old file or the
// new one; the temporary is removed on failure. WhileRunning leaves out the
// flushes: readers still see the old file or the new one whole. An existing target must be a
// regular file: a symbolic link, a device, a FIFO or a directory is refused by
// its kind and left alone. The new file keeps the old one's permissions; a
// new target gets `newMode` (less the umask).
// Nothing when done, else the reason, as a phrase that follows a colon.
[[nodiscard]] std::optional<std::string> writeFileAtomically(int dirFd, const std::string& name,
                                                             const std::string& contents,
                                                             mode_t newMode = 0666,
                                                             Durability durability = Durability::UntilOnDisk);

// The same for a path: the file in its folder.
[[nodiscard]] std::optional<std::string> writeFileAtomically(const std::filesystem::path& file,
                                                             const std::string& contents);

// Removes the temporary files of saves that a crash cut short. Only for a
// directory's lock holder: nobody else may be saving there.
void removeLeftoverTemporaries(int dirFd);

} // namespace pelmora::files
