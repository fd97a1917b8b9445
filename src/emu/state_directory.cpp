// SPDX-License-Identifier: MIT
#include "emu/state_directory.h"

#include "emu/board_state_json.h"
#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "files/file_words.h"
#include "files/state_home.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::emu {

namespace {

// Beside the state files; read only by a program the lock refuses.
constexpr const char* kOwnerFile = "owner";
// Far more than a board's state or an owner line takes.
constexpr std::size_t kMaxStateFileBytes = 256 * 1024;
constexpr mode_t kStateFileMode = 0644;

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// Now in UTC, as 20261215T092300Z: sorts by time and needs no quoting.
std::string timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Stays in place if the time cannot be converted, so moveAside still has a name to build on.
    char text[32] = "unknown-time";
    if (::gmtime_r(&now, &utc) != nullptr)
        (void)std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc); // fits: 16 characters
    return text;
}

// A symbolic link counts as existing even if its target is gone, as the link itself takes up the
// name. Any failure of fstatat reads as absent.
bool existsAt(int dirFd, const std::string& name)
{
    struct stat info {};
    return ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// Takes the lock before it changes anything inside the directory, so a refused program leaves the
// holder's files alone. Until the object is built, each failing path must close the descriptor
// itself; afterwards the destructor does.
Result<std::shared_ptr<StateDirectory>> StateDirectory::open(const std::filesystem::path& dir,
                                                             const OwnerLine& owner)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return {std::nullopt,
                "cannot create the virtual boards' state directory " + quoted(dir) + ": " + error.message()};

    // A lock on the directory itself cannot be lost by deleting a lock file.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, "cannot open the virtual boards' state directory " + quoted(dir) + ": " +
                                  files::reasonText(errno)};
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because the ::close below may overwrite errno.
        const int lockErrno = errno;
        if (lockErrno == EWOULDBLOCK) {
            const files::FileText text = files::readRegularFileAt(fd, kOwnerFile, kMaxStateFileBytes);
            ::close(fd);
            // The owner file may be missing or unreadable; holder is then empty and the refusal
            // stands all the same.
            const auto holder = text.text ? parseOwnerLine(*text.text) : std::nullopt;
            return {std::nullopt,
                    "the virtual boards' state directory " + quoted(dir) + " is " + inUseText(holder)};
        }
        ::close(fd);
        return {std::nullopt, "cannot lock " + quoted(dir) + ": " + files::reasonText(lockErrno)};
    }
    // Must follow the lock: before it, a temporary could belong to a save the holder is still
    // making.
    files::removeLeftoverTemporaries(fd);
    // The constructor is private, out of reach of std::make_shared.
    std::shared_ptr<StateDirectory> directory(new StateDirectory(dir, fd));
    // A directory it cannot write still serves a run that saves nothing.
    if (auto problem = directory->setOwner(owner))
        directory->report(directory->m_warnings, std::move(*problem));
    return {std::move(directory), {}};
}

StateDirectory::StateDirectory(std::filesystem::path dir, int dirFd) : m_dir(std::move(dir)), m_dirFd(dirFd)
{
}

// Runs when the last shared_ptr goes. A BoardPort can hold one, so the directory may stay locked
// after the caller has dropped its own.
StateDirectory::~StateDirectory()
{
    ::close(m_dirFd); // releases the lock
}

std::optional<std::string> StateDirectory::setOwner(const OwnerLine& owner)
{
    // Read only while the lock is held, which a crash releases: waiting for
    // the disk would hold up every start for nothing.
    if (const auto error = files::writeFileAtomically(m_dirFd, kOwnerFile, formatOwnerLine(owner),
                                                      kStateFileMode, files::Durability::WhileRunning))
        return "cannot name this program as the holder of " + quoted(m_dir / kOwnerFile) + ": " + *error +
               "; a program it refuses is not told which holds it";
    return std::nullopt;
}

std::optional<BoardState> StateDirectory::load(const std::string& fileName)
{
    const files::FileText text = files::readRegularFileAt(m_dirFd, fileName, kMaxStateFileBytes);
    // A board without a file yet is the normal first run, so it gives no warning.
    if (text.missing)
        return std::nullopt;
    // A failed read is given the shape of a failed parse, so both go through the same steps below.
    const auto parsed = text.text ? boardStateFromJson(*text.text)
                                  : Result<BoardState>{std::nullopt, "cannot read it: " + text.problem};
    if (parsed.value)
        return parsed.value;

    const std::filesystem::path file = m_dir / fileName;
    std::string asideName;
    if (const auto error = moveAside(fileName, asideName)) {
        // A board the command may not even use must not stop it; the file is
        // kept as it is, never saved over.
        m_kept.insert(fileName);
        report(m_warnings, "virtual board state file " + quoted(file) + " is unusable (" + parsed.error +
                               ") and cannot be moved aside (" + *error +
                               "); it is left as it is, and the board starts from the factory state, its "
                               "changes not kept");
        return std::nullopt;
    }
    // The rename has freed the name, so later saves create a new file there and the unusable one
    // survives under asideName.
    report(m_warnings, "virtual board state file " + quoted(file) + " is unusable (" + parsed.error +
                           "); moved aside to " + quoted(m_dir / asideName) +
                           ", the board starts from the factory state");
    return std::nullopt;
}

// Returns the reason on failure and nullopt on success; asideName is filled in either way.
std::optional<std::string> StateDirectory::moveAside(const std::string& fileName, std::string& asideName)
{
    const std::string base = fileName + ".corrupt-" + timestamp();
    asideName = base;
    // The timestamp is only exact to the second. If the plain name is taken the next one tried
    // ends in "-2", then "-3".
    for (int n = 2; existsAt(m_dirFd, asideName); ++n)
        asideName = base + "-" + std::to_string(n);
    // renameat replaces an existing target without asking, which is why a free name is sought
    // first.
    if (::renameat(m_dirFd, fileName.c_str(), m_dirFd, asideName.c_str()) != 0)
        return files::reasonText(errno);
    return std::nullopt;
}

void StateDirectory::save(const std::string& fileName, const BoardState& state)
{
    // Nothing takes a name out of m_kept, so once load has put it there every save of that file
    // fails for the life of this object, without touching the disk.
    const std::optional<std::string> error =
        m_kept.contains(fileName)
            ? std::optional<std::string>("an unusable file there is kept as it is")
            : files::writeFileAtomically(m_dirFd, fileName, boardStateToJson(state), kStateFileMode);
    if (error) {
        // insert reports false for a name already in the set, which silences repeats. A save that
        // works erases it, so failure, failure, success, failure gives two errors.
        if (m_failingSaves.insert(fileName).second)
            report(m_errors, "cannot save virtual board state file " + quoted(m_dir / fileName) + ": " +
                                 *error + "; the board's changes are not kept");
        return;
    }
    m_failingSaves.erase(fileName);
}

// The queue matters only while no handler is set; with one, warnings and errors take the same way
// out.
void StateDirectory::report(std::vector<std::string>& queue, std::string text)
{
    if (m_handler)
        m_handler(text);
    else
        queue.push_back(std::move(text));
}

std::vector<std::string> StateDirectory::takeWarnings()
{
    // The exchange leaves the queue empty, so each problem is handed out once.
    return std::exchange(m_warnings, {});
}

std::vector<std::string> StateDirectory::takeErrors()
{
    return std::exchange(m_errors, {});
}

void StateDirectory::setProblemHandler(ProblemHandler handler)
{
    m_handler = std::move(handler);
    // An empty handler switches back to queueing and leaves what is queued for the take methods.
    if (!m_handler)
        return;
    // Warnings go before errors whatever order they arose in, as the two queues record no order
    // between them.
    for (const auto& text : takeWarnings())
        m_handler(text);
    for (const auto& text : takeErrors())
        m_handler(text);
}

Result<std::filesystem::path> defaultStateDirectory()
{
    if (auto directory = files::pelmoraStateDirectory("sim"))
        return {std::move(*directory), {}};
    return {std::nullopt, "the virtual boards have nowhere to keep their state: neither XDG_STATE_HOME nor "
                          "HOME is an absolute path; give one, or --sim-state DIR"};
}

} // namespace pelmora::emu
