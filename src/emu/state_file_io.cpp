// SPDX-License-Identifier: MIT
#include "emu/state_file_io.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pelmora::emu {

namespace {

// Planted or left-over names are passed over, a bounded number of times.
constexpr int kTemporaryNameTries = 100;
// Both the name builder and the clean-up use this mark, so a changed value would leave files with
// the old mark lying in the directory.
constexpr const char* kTemporaryMark = ".tmp-";

// The process id keeps two programs apart and the counter keeps two calls in one program apart,
// also across threads because it is atomic. In process 4321 the first name for "a.json" is
// "a.json.tmp-4321-0", the next "a.json.tmp-4321-1".
std::string temporaryName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return name + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, const std::string& contents)
{
    // A write may take only part of the data, so the loop goes on from what was accepted. Empty
    // contents succeed without a write.
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns zero sets no errno, and the caller reports errno as the reason.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Result<std::optional<std::string>> readFileAt(int dirFd, const std::string& name)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A missing file is a success with an empty inner optional, which callers can tell from the
    // failure below.
    if (fd < 0 && errno == ENOENT)
        return {std::optional<std::string>{}, {}};
    if (fd < 0)
        return {std::nullopt, std::strerror(errno)};

    std::string contents;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The close may overwrite errno, so the reason is kept first.
            const int readErrno = errno;
            ::close(fd);
            return {std::nullopt, std::strerror(readErrno)};
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {std::optional<std::string>{std::move(contents)}, {}};
}

std::optional<std::string> writeFileAtomically(int dirFd, const std::string& name,
                                               const std::string& contents)
{
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameTries; ++attempt) {
        temp = temporaryName(name);
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; any other error would meet the next name too.
        if (fd < 0 && errno != EEXIST)
            return std::strerror(errno);
    }
    if (fd < 0)
        return std::strerror(EEXIST);

    // The flush must come before the rename, or a crash could leave the new name on incomplete
    // contents.
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0; // NFS and the like report a full disk here
    const int closeErrno = errno;
    if (!written || !closed || ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        // The earliest failure is the one reported, and it is picked before the unlink can change
        // errno.
        const int error = !written ? writeErrno : !closed ? closeErrno : errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        return std::strerror(error);
    }
    ::fsync(dirFd); // makes the rename itself durable
    return std::nullopt;
}

void removeLeftoverTemporaries(int dirFd)
{
    // The duplicate shares its read offset with dirFd, hence the rewind before the listing.
    const int listFd = ::dup(dirFd); // closedir closes it
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return; // the next save reports what is wrong with the directory
    }
    ::rewinddir(dir);
    // Names are gathered first because deleting entries during a readdir pass may change what the
    // pass returns.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.find(kTemporaryMark) != std::string::npos)
            leftovers.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : leftovers)
        ::unlinkat(dirFd, name.c_str(), 0); // a symlink goes, not what it points to
}

} // namespace pelmora::emu
