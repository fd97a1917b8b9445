// SPDX-License-Identifier: MIT
#include "lock_directory.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

constexpr mode_t kPrivate = 0700;

OpenedLockDirectory refused(const std::filesystem::path& dir, const std::string& why)
{
    return {-1, "cannot use the lock directory '" + dir.string() + "': " + why};
}

} // namespace

std::filesystem::path lockDirectoryPath(const char* runtimeDir, unsigned uid)
{
    // A relative path would depend on each program's working directory. For uid 1000,
    // "/run/user/1000" gives /run/user/1000/pelmora, and null gives /tmp/pelmora-1000.
    if (runtimeDir != nullptr && std::filesystem::path(runtimeDir).is_absolute())
        return std::filesystem::path(runtimeDir) / "pelmora";
    return "/tmp/pelmora-" + std::to_string(uid);
}

OpenedLockDirectory openLockDirectory(const std::filesystem::path& dir)
{
    // An existing entry is no failure yet: its kind, owner and mode are checked below.
    if (::mkdir(dir.c_str(), kPrivate) != 0 && errno != EEXIST)
        return refused(dir, std::strerror(errno));
    struct stat info {};
    // Says why; the open below is what keeps a link planted since from being followed.
    if (::lstat(dir.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return refused(dir, "it is a symbolic link");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return refused(dir, std::strerror(errno));
    std::string why;
    // Owner and mode are read from the open descriptor, not the path, so they belong to the very
    // directory the caller gets. A mode of 0755, say, is set back to 0700.
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (info.st_uid != ::geteuid())
        why = "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    else if ((info.st_mode & 07777) != kPrivate && ::fchmod(fd, kPrivate) != 0)
        why = std::string("it cannot be made private: ") + std::strerror(errno);
    // On success the caller owns fd. Otherwise why already holds its text, so close() may change
    // errno.
    if (why.empty())
        return {fd, {}};
    ::close(fd);
    return refused(dir, why);
}

} // namespace pelmora
