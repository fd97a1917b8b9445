// SPDX-License-Identifier: MIT
#include "files/output_file.h"

#include "file_size_limit.h"
#include "special_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

TEST(OutputFile, OnlyARegularFileOrANewOneIsOpenedAndNeverWaitedOn)
{
    const SpecialPaths paths;
    for (const files::Existing existing : {files::Existing::Append, files::Existing::Replace}) {
        for (const SpecialPath& special : paths.unwritable()) {
            SCOPED_TRACE(special.name);
            const files::OutputFile::Opened opened = files::OutputFile::open(special.path, existing);
            EXPECT_FALSE(opened.file);
            EXPECT_NE(opened.problem.find(special.reason), std::string::npos) << opened.problem;
        }
    }
    EXPECT_EQ(fileText(paths.dir() / "plain.txt"), "plain\n") << "nothing was written through a symlink";
}

TEST(OutputFile, AppendsOrReplacesAndTellsHowTheFileEnded)
{
    const SpecialPaths paths;
    const fs::path file = paths.dir() / "log.csv";
    {
        const auto opened = files::OutputFile::open(file, files::Existing::Append);
        ASSERT_TRUE(opened.file);
        EXPECT_FALSE(opened.file->hadContent());
        *opened.file << "one\ntw" << std::flush;
    }
    {
        const auto opened = files::OutputFile::open(file, files::Existing::Append);
        ASSERT_TRUE(opened.file);
        EXPECT_TRUE(opened.file->hadContent());
        EXPECT_TRUE(opened.file->endsMidLine());
        *opened.file << "\nthree\n" << std::flush;
    }
    EXPECT_EQ(fileText(file), "one\ntw\nthree\n");
    {
        const auto opened = files::OutputFile::open(file, files::Existing::Replace);
        ASSERT_TRUE(opened.file);
        EXPECT_FALSE(opened.file->endsMidLine());
        *opened.file << "fresh\n" << std::flush;
    }
    EXPECT_EQ(fileText(file), "fresh\n");
}

TEST(OutputFile, AFailedWriteFailsTheStreamWithTheSystemsReason)
{
    const SpecialPaths paths;
    const auto opened = files::OutputFile::open(paths.dir() / "full.csv", files::Existing::Append);
    ASSERT_TRUE(opened.file);
    {
        const FileSizeLimit limit(4);
        *opened.file << "longer than four bytes\n" << std::flush;
    }
    EXPECT_FALSE(*opened.file);
    EXPECT_EQ(opened.file->failure(), "file too large");
}

} // namespace
} // namespace pelmora::test
