// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <sys/types.h>

namespace pelmora::files {

// The system's reason for an errno value, as a phrase that follows a colon:
// "no such file or directory", "permission denied".
[[nodiscard]] std::string reasonText(int error);

// What a file that is not a regular one is, from its stat mode: "a directory",
// "a FIFO (named pipe)", "a character device", "a symbolic link".
[[nodiscard]] std::string kindText(mode_t mode);

// "it is a directory, not a regular file": why such a file is refused.
[[nodiscard]] std::string notRegularText(mode_t mode);

// A byte count as people read it: "1 MiB", "256 KiB", "100 bytes".
[[nodiscard]] std::string sizeText(std::size_t bytes);

} // namespace pelmora::files
