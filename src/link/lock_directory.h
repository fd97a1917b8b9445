// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace pelmora {

// Where this user's programs keep their controller locks:
// $XDG_RUNTIME_DIR/pelmora, or /tmp/pelmora-UID when that variable is unset
// or not an absolute path. runtimeDir is the variable's value (null: unset).
[[nodiscard]] std::filesystem::path lockDirectoryPath(const char* runtimeDir, unsigned uid);

// An open lock directory, or why it cannot be used.
struct OpenedLockDirectory {
    int fd = -1;
    std::string error;
};

// Creates dir (0700) if it is missing and opens it. Refused when it is a
// symbolic link, not a directory or another user's; one of ours is made
// 0700 again, so nobody else can plant a lock file in it.
[[nodiscard]] OpenedLockDirectory openLockDirectory(const std::filesystem::path& dir);

} // namespace pelmora
