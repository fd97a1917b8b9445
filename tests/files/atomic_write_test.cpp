// SPDX-License-Identifier: MIT
#include "files/atomic_write.h"

#include "file_size_limit.h"
#include "special_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// Writes through files::writeFileAtomically and checks what is left on disk, both after success,
// which returns nullopt, and after failure, which returns the reason as text. Special paths must
// be refused and stay what they were, and a failed write must leave the old contents and no
// ".tmp-" file. kindOf looks at the path itself and not through a symlink, so a link that was
// replaced by a regular file is noticed.
fs::file_type kindOf(const fs::path& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type();
}

TEST(AtomicWrite, RefusesWhatIsNoRegularFileAndLeavesItAsItWas)
{
    const SpecialPaths paths;
    for (const SpecialPath& special : paths.unwritable()) {
        SCOPED_TRACE(special.name);
        const fs::file_type before = kindOf(special.path);
        const std::optional<std::string> problem = files::writeFileAtomically(special.path, "written\n");
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(special.reason), std::string::npos) << *problem;
        EXPECT_EQ(kindOf(special.path), before);
    }
    EXPECT_EQ(fileText(paths.dir() / "plain.txt"), "plain\n") << "nothing was written through a symlink";
    for (const auto& entry : fs::directory_iterator(paths.dir()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(AtomicWrite, APlantedTemporaryIsNeitherFollowedNorKept)
{
    const SpecialPaths paths;
    const fs::path target = paths.plantedTemporaryTarget();
    EXPECT_EQ(files::writeFileAtomically(target, "profile\n"), std::nullopt);
    // The target must be a file of its own and not a link moved into place.
    EXPECT_EQ(kindOf(target), fs::file_type::regular);
    EXPECT_EQ(fileText(target), "profile\n");
    EXPECT_EQ(fileText(paths.plantedTemporaryVictim()), SpecialPaths::kVictimText);
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissions)
{
    const SpecialPaths paths;
    const fs::path file = paths.dir() / "private.json";
    std::ofstream(file) << "old\n";
    // Narrower than a new file gets under a usual umask, so a replacement created with default
    // permissions would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(files::writeFileAtomically(file, "new\n"), std::nullopt);
    EXPECT_EQ(fileText(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const SpecialPaths paths;
    const fs::path file = paths.dir() / "kept.json";
    std::ofstream(file) << "old\n";
    std::optional<std::string> problem;
    {
        // The old four bytes are written before the limit applies, and the 64 new ones exceed it.
        // The block ends the limit before the checks run.
        const FileSizeLimit limit(8);
        problem = files::writeFileAtomically(file, std::string(64, 'x'));
    }
    EXPECT_EQ(problem, "file too large");
    EXPECT_EQ(fileText(file), "old\n");
    for (const auto& entry : fs::directory_iterator(paths.dir()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

} // namespace
} // namespace pelmora::test
