#include "emu/state_directory.h"

#include "emu/board_state_json.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelmora::emu {

namespace {

constexpr const char* kLockFile = "pelmora.lock";

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// Write a temporary file beside the target, flush it to disk and rename it
// over the target, so a crash leaves either the old file or the new one.
std::optional<std::string> writeAtomically(const std::filesystem::path& target, const std::string& contents)
{
    const std::filesystem::path temp = target.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);

    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool written = done == contents.size() && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        return std::strerror(error);
    }

    // Make the rename itself durable.
    if (const int dirFd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

} // namespace

Result<std::shared_ptr<StateDirectory>> StateDirectory::open(const std::filesystem::path& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return {std::nullopt,
                "cannot create the virtual boards' state directory " + quoted(dir) + ": " + error.message()};

    const std::filesystem::path lockPath = dir / kLockFile;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return {std::nullopt, "cannot open " + quoted(lockPath) + ": " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockErrno = errno;
        ::close(fd);
        if (lockErrno == EWOULDBLOCK)
            return {std::nullopt, "the virtual boards' state directory " + quoted(dir) +
                                      " is in use by another Pelmora program"};
        return {std::nullopt, "cannot lock " + quoted(lockPath) + ": " + std::strerror(lockErrno)};
    }
    return {std::shared_ptr<StateDirectory>(new StateDirectory(dir, fd)), {}};
}

StateDirectory::StateDirectory(std::filesystem::path dir, int lockFd)
    : m_dir(std::move(dir)), m_lockFd(lockFd)
{
}

StateDirectory::~StateDirectory()
{
    ::close(m_lockFd); // releases the lock
}

std::optional<BoardState> StateDirectory::load(const std::string& fileName)
{
    const std::filesystem::path file = m_dir / fileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return std::nullopt;

    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed =
        in ? boardStateFromJson(text.str()) : Result<BoardState>{std::nullopt, "cannot read it"};
    if (!parsed.value)
        m_warnings.push_back("virtual board state file " + quoted(file) + " is unreadable (" + parsed.error +
                             "); starting from the factory state");
    return parsed.value;
}

void StateDirectory::save(const std::string& fileName, const BoardState& state)
{
    const std::filesystem::path file = m_dir / fileName;
    if (const auto error = writeAtomically(file, boardStateToJson(state)))
        m_warnings.push_back("cannot save virtual board state file " + quoted(file) + ": " + *error);
}

std::vector<std::string> StateDirectory::takeWarnings()
{
    return std::exchange(m_warnings, {});
}

std::optional<std::filesystem::path> defaultStateDirectory()
{
    const auto absolute = [](const char* value) -> std::optional<std::filesystem::path> {
        if (value == nullptr || !std::filesystem::path(value).is_absolute())
            return std::nullopt;
        return std::filesystem::path(value);
    };
    if (const auto base = absolute(std::getenv("XDG_STATE_HOME")))
        return *base / "pelmora" / "sim";
    if (const auto home = absolute(std::getenv("HOME")))
        return *home / ".local" / "state" / "pelmora" / "sim";
    return std::nullopt;
}

} // namespace pelmora::emu
