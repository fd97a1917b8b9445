// SPDX-License-Identifier: MIT
#include "files/atomic_write.h"

#include "files/file_words.h"

#include <atomic>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::files {
namespace {

// Planted or left-over names are passed over, a bounded number of times.
constexpr int kTemporaryNameTries = 100;
// removeLeftoverTemporaries finds files by this mark, so it must stay the one that temporaryName
// puts in.
constexpr const char* kTemporaryMark = ".tmp-";

// In process 4321 the first name for "notes.txt" is "notes.txt.tmp-4321-0". The atomic counter
// gives calls from several threads different names.
std::string temporaryName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return name + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written sets no errno, so one is supplied for the caller to report.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The existing target's permissions to keep; nothing for a new target; the
// reason when it is something a save must not replace.
struct Target {
    // The whole stat record is kept because the save needs owner, group and mode from it.
    std::optional<struct stat> kept;
    std::optional<std::string> refusal;
};

// Looks at the name itself and not through a symlink, so a link is refused as not regular instead
// of being replaced by the rename.
Target lookAtTarget(int dirFd, const std::string& name)
{
    struct stat info {};
    // A target that does not exist leaves both fields empty, which lets the save go on with
    // newMode.
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {std::nullopt, errno == ENOENT ? std::nullopt : std::optional(reasonText(errno))};
    if (!S_ISREG(info.st_mode))
        return {std::nullopt, notRegularText(info.st_mode)};
    return {info, std::nullopt};
}

} // namespace

// The target is examined before anything is created, so a refusal leaves no temporary file behind.
std::optional<std::string> writeFileAtomically(int dirFd, const std::string& name,
                                               const std::string& contents, mode_t newMode,
                                               Durability durability)
{
    const Target target = lookAtTarget(dirFd, name);
    if (target.refusal)
        return target.refusal;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameTries; ++attempt) {
        temp = temporaryName(name);
        // The umask still reduces newMode here. An existing target's mode is set explicitly
        // further down, where the umask has no say.
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newMode);
        if (fd < 0 && errno != EEXIST)
            return reasonText(errno);
    }
    if (fd < 0)
        return reasonText(EEXIST);

    // Ownership goes before the mode because a change of owner can clear the set-user-id and
    // set-group-id bits, which fchmod then puts back.
    if (target.kept && (target.kept->st_uid != ::geteuid() || target.kept->st_gid != ::getegid()))
        (void)::fchown(fd, target.kept->st_uid,
                       target.kept->st_gid); // only an administrator may; else it is ours
    const bool onDisk = durability == Durability::UntilOnDisk;
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. The steps
    // stop at the first failure, so errno below belongs to that step, and the flush comes last to
    // cover the data and the mode.
    const bool written = (!target.kept || ::fchmod(fd, target.kept->st_mode & 07777) == 0) &&
                         writeAll(fd, contents) && (!onDisk || ::fsync(fd) == 0);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0; // NFS and the like report a full disk here
    const int closeErrno = errno;
    if (!written || !closed || ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        // Picks the first step that failed, before the unlink can overwrite errno.
        const int error = !written ? writeErrno : !closed ? closeErrno : errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        return reasonText(error);
    }
    if (onDisk)
        ::fsync(dirFd); // makes the rename itself durable
    return std::nullopt;
}

// Splits the path into a folder and a name and leaves the work to the overload above, with its
// default mode and durability. A path such as "notes/" has no file name and is refused.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& contents)
{
    if (!file.has_filename())
        return "it names a directory, not a file";
    // A bare "notes.txt" has an empty parent, which cannot be opened, so the working directory
    // stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return reasonText(errno);
    // The folder stays open for the whole save, so the temporary file and the rename use the same
    // directory even if its path is renamed meanwhile.
    auto problem = writeFileAtomically(dirFd, file.filename().string(), contents);
    ::close(dirFd);
    return problem;
}

void removeLeftoverTemporaries(int dirFd)
{
    // The duplicate shares the read offset of dirFd, so the listing is rewound before it starts.
    const int listFd = ::dup(dirFd); // closedir closes it
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return; // the next save reports what is wrong with the directory
    }
    ::rewinddir(dir);
    // Deletion waits until the listing is finished, since removing entries during it may affect
    // what readdir returns.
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

} // namespace pelmora::files
