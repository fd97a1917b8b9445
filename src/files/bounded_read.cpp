// SPDX-License-Identifier: MIT
#include "files/bounded_read.h"

#include "files/file_words.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::files {
namespace {

// Reads a regular file whole into memory, or reports why not. Both entry points go through readAt,
// which looks at the name, opens it and hands the descriptor to readOpened, where the kind is
// checked again and the size for the first time before the read loop starts. A failure comes back
// as a FileText with no text and a reason, and missing is set for ENOENT alone.
FileText failed(int error)
{
    return {std::nullopt, reasonText(error), error == ENOENT};
}

std::string tooLargeText(std::size_t maxBytes)
{
    return "it is larger than " + sizeText(maxBytes) + ", more than this kind of file holds";
}

FileText readOpened(int fd, std::size_t maxBytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode)) // swapped in since it was looked at
        return {std::nullopt, notRegularText(info.st_mode)};
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return {std::nullopt, tooLargeText(maxBytes)};

    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(errno);
        if (n == 0)
            return {std::move(text), {}};
        // Checked before appending, so text never outgrows maxBytes: with a limit of 10 and 8
        // bytes held, a read of 3 is refused.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) // it grew while being read
            return {std::nullopt, tooLargeText(maxBytes)};
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

FileText readAt(int dirFd, const char* name, bool followLinks, std::size_t maxBytes)
{
    struct stat info {};
    if (::fstatat(dirFd, name, &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return {std::nullopt, notRegularText(info.st_mode)};
    const int fd =
        ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return failed(errno);
    // readOpened leaves fd open on each of its returns, so it is closed here, once, whatever the
    // outcome.
    FileText text = readOpened(fd, maxBytes);
    ::close(fd);
    return text;
}

} // namespace

FileText readRegularFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    return readAt(AT_FDCWD, file.c_str(), true, maxBytes);
}

FileText readRegularFileAt(int dirFd, const std::string& name, std::size_t maxBytes)
{
    return readAt(dirFd, name.c_str(), false, maxBytes);
}

} // namespace pelmora::files
