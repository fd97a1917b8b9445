// SPDX-License-Identifier: MIT
#include "owner_locks.h"

#include "base/text_format.h"
#include "lock_directory.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

// NAME_MAX is 255: an escaped stem up to this long is kept whole, a longer
// one keeps its end (where the device is named) and a hash.
constexpr std::size_t kLongestStem = 200;
constexpr std::size_t kKeptEnd = 180;
// Longer than any owner line we write.
constexpr std::size_t kLongestLine = 512;

bool plainFileNameByte(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '.' || byte == '_' || byte == '-';
}

// FNV-1a, 64 bits: stable across runs and builds, as a lock file name must be.
std::uint64_t nameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The holder's line as it stands; empty when it cannot be read.
std::string lockContents(int fd)
{
    char buffer[kLongestLine];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

class DeviceLock {
public:
    explicit DeviceLock(int fd) : m_fd(fd) {}
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    ~DeviceLock()
    {
        // The lock file of a free device names nobody; one it cannot empty
        // names a PID that has let go, and the next holder overwrites it.
        (void)::ftruncate(m_fd, 0);
        ::close(m_fd); // lets go of the lock
    }

    // Puts owner's line in place of the one there: written over it, then cut
    // to length, so a reader finds one whole line at any moment. 0, or the
    // system's error code.
    [[nodiscard]] int write(const OwnerLine& owner) const
    {
        const std::string line = formatOwnerLine(owner);
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t n =
                ::pwrite(m_fd, line.data() + done, line.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += static_cast<std::size_t>(n);
        }
        return ::ftruncate(m_fd, static_cast<off_t>(line.size())) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

Result<std::unique_ptr<OwnerLocks>> OwnerLocks::open(std::string program)
{
    return open(lockDirectoryPath(std::getenv("XDG_RUNTIME_DIR"), ::geteuid()), std::move(program));
}

Result<std::unique_ptr<OwnerLocks>> OwnerLocks::open(const std::filesystem::path& dir, std::string program)
{
    const OpenedLockDirectory opened = openLockDirectory(dir);
    if (opened.fd < 0)
        return {std::nullopt, opened.error};
    return {std::unique_ptr<OwnerLocks>(new OwnerLocks(dir, opened.fd, std::move(program))), {}};
}

OwnerLocks::OwnerLocks(std::filesystem::path dir, int dirFd, std::string program)
    : m_dir(std::move(dir)), m_dirFd(dirFd), m_owner(thisProcess(std::move(program)))
{
}

OwnerLocks::~OwnerLocks()
{
    ::close(m_dirFd); // the locks held keep their own files
}

LockAttempt OwnerLocks::acquire(const std::string& name)
{
    const std::lock_guard guard(m_mutex);
    LockAttempt attempt;
    if (const auto held = m_held.find(name); held != m_held.end())
        if ((attempt.lock = held->second.lock()))
            return attempt;

    const std::string file = lockFileName(name);
    const std::string shown = "the lock file '" + (m_dir / file).string() + "'";
    const int fd = ::openat(m_dirFd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        attempt.error = shown + " cannot be opened: " + std::strerror(errno);
        return attempt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        attempt.error = shown + " is not a regular file";
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            attempt.inUse = true;
            attempt.owner = parseOwnerLine(lockContents(fd));
        } else {
            attempt.error = shown + " cannot be locked: " + std::strerror(errno);
        }
        ::close(fd);
        return attempt;
    }
    attempt.lock = std::make_shared<DeviceLock>(fd);
    // A line that cannot be written leaves the holder unnamed; the lock holds all the same.
    (void)attempt.lock->write(m_owner);
    m_held.insert_or_assign(name, attempt.lock);
    return attempt;
}

std::optional<std::string> OwnerLocks::setRemoteAddress(std::string address)
{
    const std::lock_guard guard(m_mutex);
    m_owner.remote = std::move(address);
    std::erase_if(m_held, [](const auto& held) { return held.second.expired(); });
    std::optional<std::string> problem;
    for (const auto& [name, held] : m_held) {
        const std::shared_ptr<DeviceLock> lock = held.lock();
        if (const int error = lock ? lock->write(m_owner) : 0; error != 0 && !problem)
            problem = "cannot name the remote-control port in the lock file '" +
                      (m_dir / lockFileName(name)).string() + "': " + std::strerror(error);
    }
    return problem;
}

OwnerLine OwnerLocks::owner() const
{
    const std::lock_guard guard(m_mutex);
    return m_owner;
}

std::string lockFileName(std::string_view name)
{
    std::string stem;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        stem += plainFileNameByte(byte) ? std::string(1, c) : strprintf("%%%02X", byte);
    }
    if (stem.size() > kLongestStem)
        stem = stem.substr(stem.size() - kKeptEnd) +
               strprintf("~%016llx", static_cast<unsigned long long>(nameHash(name)));
    return stem + ".lock";
}

} // namespace pelmora
