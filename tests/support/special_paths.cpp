// SPDX-License-Identifier: MIT
#include "special_paths.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// Builds a temporary folder of awkward paths and pairs them with the words a refusal must contain.
// The constructor makes the entries and notes what this system and user allow, and unreadable()
// and unwritable() add the cases that depend on it only where they hold. The two lists judge links
// differently: a read follows a link and is refused for its target, while a save is refused for
// the link itself.
const std::string kNotRegular = ", not a regular file";

} // namespace

// The process id keeps test processes that run side by side apart. Two objects in one process
// would share the folder, and the second would empty it.
SpecialPaths::SpecialPaths()
    : m_dir(fs::temp_directory_path() / ("pelmora-special-" + std::to_string(::getpid())))
{
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "folder.json");
    ::mkfifo((m_dir / "fifo.json").c_str(), 0600);
    fs::create_symlink("/dev/zero", m_dir / "zero-link.json");
    fs::create_symlink("/dev/null", m_dir / "null-link.json");
    // The two links name each other, so resolving either never reaches a file. A link may be made
    // before its target exists.
    fs::create_symlink("loop-b.json", m_dir / "loop-a.json");
    fs::create_symlink("loop-a.json", m_dir / "loop-b.json");
    std::ofstream(m_dir / "plain.txt") << "plain\n";
    fs::create_symlink("plain.txt", m_dir / "file-link.json");
    fs::create_directories(m_dir / "locked");
    std::ofstream(m_dir / "locked" / "inner.json") << "{}";
    // Locked only after inner.json is written, since creating a file needs search permission too.
    fs::permissions(m_dir / "locked", fs::perms::none);
    // The file is known to exist, so a failed access shows that the folder cannot be searched.
    m_searchDenied = ::access((m_dir / "locked" / "inner.json").c_str(), F_OK) != 0;
    std::ofstream(plantedTemporaryVictim()) << kVictimText;
    fs::create_symlink(plantedTemporaryVictim(), m_dir / "planted.json.partial");
    // Creates the empty file first, because resize_file needs an existing one.
    std::ofstream(m_dir / "huge.json").close();
    fs::resize_file(m_dir / "huge.json", 64 * 1024 * 1024); // sparse: no disk is used
    // A copy of /dev/full's node, where the system lets us make one.
    m_deviceCopy = ::mknod((m_dir / "full-copy.json").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}

SpecialPaths::~SpecialPaths()
{
    std::error_code ignored;
    // Without its permissions back, the locked folder could not be emptied. The error_code
    // overloads report failure without throwing from the destructor.
    fs::permissions(m_dir / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(m_dir, ignored);
}

std::vector<SpecialPath> SpecialPaths::unreadable() const
{
    std::vector<SpecialPath> paths{
        {"Fifo", m_dir / "fifo.json", "it is a FIFO (named pipe)" + kNotRegular},
        {"DeviceNode", "/dev/zero", "it is a character device" + kNotRegular},
        {"SymlinkToDevice", m_dir / "zero-link.json", "it is a character device" + kNotRegular},
        {"Directory", m_dir / "folder.json", "it is a directory" + kNotRegular},
        {"SymlinkLoop", m_dir / "loop-a.json", "too many levels of symbolic links"},
        {"OverlongName", m_dir / std::string(5000, 'x'), "file name too long"},
        {"ParentIsAFile", m_dir / "plain.txt" / "inner.json", "not a directory"},
        {"Missing", m_dir / "none.json", "no such file or directory"},
        {"Huge", m_dir / "huge.json", "it is larger than"},
    };
    if (m_searchDenied)
        paths.push_back({"UnsearchableParent", m_dir / "locked" / "inner.json", "permission denied"});
    return paths;
}

// file-link.json is listed here but not in unreadable(): a link to a regular file may be read
// through, but not replaced.
std::vector<SpecialPath> SpecialPaths::unwritable() const
{
    std::vector<SpecialPath> paths{
        {"Fifo", m_dir / "fifo.json", "it is a FIFO (named pipe)" + kNotRegular},
        {"SymlinkToDevice", m_dir / "null-link.json", "it is a symbolic link" + kNotRegular},
        {"SymlinkToFile", m_dir / "file-link.json", "it is a symbolic link" + kNotRegular},
        {"Directory", m_dir / "folder.json", "it is a directory" + kNotRegular},
        {"SymlinkLoop", m_dir / "loop-a.json", "it is a symbolic link" + kNotRegular},
        {"OverlongName", m_dir / std::string(5000, 'x'), "file name too long"},
        {"ParentIsAFile", m_dir / "plain.txt" / "out.json", "not a directory"},
        {"MissingParent", m_dir / "none" / "out.json", "no such file or directory"},
    };
    if (m_deviceCopy)
        paths.push_back({"DeviceNode", m_dir / "full-copy.json", "it is a character device" + kNotRegular});
    if (m_searchDenied)
        paths.push_back({"UnsearchableParent", m_dir / "locked" / "out.json", "permission denied"});
    return paths;
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    // An empty file sets failbit on text, which str() ignores.
    text << in.rdbuf();
    return text.str();
}

} // namespace pelmora::test
