// SPDX-License-Identifier: MIT
#include "files/rotating_log.h"

#include "files/file_words.h"
#include "files/output_file.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace pelmora::files {

namespace {

// Appends lines to a two-part log and creates private directories. appendLine opens, flushes and
// closes the current part in each call, so no line waits in memory between calls. It creates no
// directories itself, so the log's folder must exist beforehand.
constexpr mode_t kPrivate = 0700;

// The part's size; 0 when there is none yet. What is there but is no
// regular file is refused when it is opened.
std::size_t partSize(const std::filesystem::path& part)
{
    struct stat info {};
    if (::lstat(part.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<std::size_t>(info.st_size);
}

} // namespace

Result<Done> appendLine(const RotatingLog& log, std::string_view line)
{
    const std::size_t size = partSize(log.current);
    // With partBytes 1000, a part of 940 takes a line of 60, while one of 950 is moved first. An
    // empty or absent part is never moved, so a line longer than partBytes is still written.
    if (size > 0 && size + line.size() > log.partBytes &&
        std::rename(log.current.c_str(), log.older.c_str()) != 0)
        return {std::nullopt, reasonText(errno)};
    auto opened = OutputFile::open(log.current, Existing::Append);
    if (!opened.value)
        return {std::nullopt, opened.error};
    OutputFile& file = **opened.value;
    if (file.endsMidLine())
        file << '\n';
    file << line;
    file.flush();
    if (!file)
        return {std::nullopt, file.failure()};
    return {Done{}, {}};
}

Result<Done> makePrivateDirectories(const std::filesystem::path& dir)
{
    std::filesystem::path path;
    for (const auto& part : dir) {
        path /= part;
        if (::mkdir(path.c_str(), kPrivate) != 0 && errno != EEXIST)
            return {std::nullopt, reasonText(errno)};
    }
    // EEXIST above also covers a name held by something else, so the result is looked at once
    // more; stat follows links, so a link to a directory passes.
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0)
        return {std::nullopt, reasonText(errno)};
    if (!S_ISDIR(info.st_mode))
        return {std::nullopt, "it is " + kindText(info.st_mode) + ", not a directory"};
    return {Done{}, {}};
}

} // namespace pelmora::files
