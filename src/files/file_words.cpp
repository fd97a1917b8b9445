// SPDX-License-Identifier: MIT
#include "files/file_words.h"

#include <cctype>
#include <cstring>

#include <sys/stat.h>

namespace pelmora::files {

// Turns errno values, stat modes and byte counts into phrases for messages, with no state kept
// here and notRegularText building on kindText.
std::string reasonText(int error)
{
    std::string text = std::strerror(error);
    // "No such file or directory" reads as the end of a sentence; lower the first letter only.
    if (!text.empty() && std::isupper(static_cast<unsigned char>(text[0])) != 0 &&
        (text.size() < 2 || std::islower(static_cast<unsigned char>(text[1])) != 0))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string kindText(mode_t mode)
{
    // The mask drops the permission bits, which would otherwise keep a case from matching: 0040755
    // becomes 0040000, a directory.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a FIFO (named pipe)";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFLNK:
        return "a symbolic link";
    default:
        return "a special file";
    }
}

std::string notRegularText(mode_t mode)
{
    return "it is " + kindText(mode) + ", not a regular file";
}

std::string sizeText(std::size_t bytes)
{
    constexpr std::size_t kKiB = 1024;
    // A larger unit is used only when it divides the count exactly, so nothing is rounded: 1572864
    // is no whole number of MiB and becomes "1536 KiB", while 1500 stays "1500 bytes".
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace pelmora::files
