// SPDX-License-Identifier: MIT
#include "files/bounded_read.h"

#include "special_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;
// Reads files through files::readRegularFile and readRegularFileAt and checks that each gives
// either the whole text or a problem that says why not. A path that does not exist is also marked
// as missing, so callers can tell it from a refusal. This limit of one mebibyte serves the tests
// in which size plays no part.
constexpr std::size_t kLimit = 1024 * 1024;

TEST(BoundedRead, RefusesEverySpecialPathAtOnceWithItsReason)
{
    const SpecialPaths paths;
    for (const SpecialPath& special : paths.unreadable()) {
        SCOPED_TRACE(special.name);
        const files::FileText read = files::readRegularFile(special.path, kLimit);
        EXPECT_FALSE(read.text);
        EXPECT_NE(read.problem.find(special.reason), std::string::npos) << read.problem;
        EXPECT_EQ(read.missing, special.name == "Missing");
    }
}

TEST(BoundedRead, ReadsAWholeFileUpToItsLimitAndNoFurther)
{
    const SpecialPaths paths;
    const fs::path file = paths.dir() / "sized.json";
    std::ofstream(file) << std::string(100, '[');
    // The limit is inclusive: 100 bytes pass at 100, and at 99 the file is refused outright
    // instead of being cut.
    EXPECT_EQ(files::readRegularFile(file, 100).text, std::string(100, '['));
    const files::FileText over = files::readRegularFile(file, 99);
    EXPECT_FALSE(over.text);
    EXPECT_EQ(over.problem, "it is larger than 99 bytes, more than this kind of file holds");
}

TEST(BoundedRead, ThroughADirectoryFollowsNoSymlink)
{
    const SpecialPaths paths;
    // Names below are resolved against this descriptor, so it has to stay open until the last
    // read.
    const int dirFd = ::open(paths.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    EXPECT_EQ(files::readRegularFileAt(dirFd, "plain.txt", kLimit).text, "plain\n");
    EXPECT_EQ(files::readRegularFileAt(dirFd, "file-link.json", kLimit).problem,
              "it is a symbolic link, not a regular file");
    EXPECT_EQ(files::readRegularFileAt(dirFd, "fifo.json", kLimit).problem,
              "it is a FIFO (named pipe), not a regular file");
    EXPECT_TRUE(files::readRegularFileAt(dirFd, "none", kLimit).missing);
    ::close(dirFd);
}

} // namespace
} // namespace pelmora::test
