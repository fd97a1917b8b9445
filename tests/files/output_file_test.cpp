// SPDX-License-Identifier: MIT
#include "files/output_file.h"

#include "file_size_limit.h"
#include "special_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// Opens files through files::OutputFile::open and checks which paths it takes, how it treats
// existing contents and how it reports a failed write. The result holds either a pointer to the
// file or an error. That pointer leads to an object that is written to as a stream and also tells
// whether the file had content, whether it ended mid-line and why a write failed.
TEST(OutputFile, OnlyARegularFileOrANewOneIsOpenedAndNeverWaitedOn)
{
    const SpecialPaths paths;
    for (const files::Existing existing : {files::Existing::Append, files::Existing::Replace}) {
        for (const SpecialPath& special : paths.unwritable()) {
            SCOPED_TRACE(special.name);
            const auto opened = files::OutputFile::open(special.path, existing);
            EXPECT_FALSE(opened.value);
            EXPECT_NE(opened.error.find(special.reason), std::string::npos) << opened.error;
        }
    }
    EXPECT_EQ(fileText(paths.dir() / "plain.txt"), "plain\n") << "nothing was written through a symlink";
}

TEST(OutputFile, AppendsOrReplacesAndTellsHowTheFileEnded)
{
    const SpecialPaths paths;
    const fs::path file = paths.dir() / "log.csv";
    {
        // Each block closes its file before the next one opens it again, so every open sees what
        // the last one left.
        const auto opened = files::OutputFile::open(file, files::Existing::Append);
        ASSERT_TRUE(opened.value);
        EXPECT_FALSE((*opened.value)->hadContent());
        **opened.value << "one\ntw" << std::flush;
    }
    {
        const auto opened = files::OutputFile::open(file, files::Existing::Append);
        ASSERT_TRUE(opened.value);
        EXPECT_TRUE((*opened.value)->hadContent());
        // The first block ended with "tw" and no newline; a caller can use this to finish the line
        // before adding its own.
        EXPECT_TRUE((*opened.value)->endsMidLine());
        **opened.value << "\nthree\n" << std::flush;
    }
    EXPECT_EQ(fileText(file), "one\ntw\nthree\n");
    {
        const auto opened = files::OutputFile::open(file, files::Existing::Replace);
        ASSERT_TRUE(opened.value);
        EXPECT_FALSE((*opened.value)->endsMidLine());
        **opened.value << "fresh\n" << std::flush;
    }
    EXPECT_EQ(fileText(file), "fresh\n");
}

TEST(OutputFile, AFailedWriteFailsTheStreamWithTheSystemsReason)
{
    const SpecialPaths paths;
    const auto opened = files::OutputFile::open(paths.dir() / "full.csv", files::Existing::Append);
    ASSERT_TRUE(opened.value);
    {
        // The flush has to happen while the limit is in force. Otherwise the text could sit in the
        // stream's buffer and be written after the limit is gone.
        const FileSizeLimit limit(4);
        **opened.value << "longer than four bytes\n" << std::flush;
    }
    EXPECT_FALSE(**opened.value);
    EXPECT_EQ((*opened.value)->failure(), "file too large");
}

} // namespace
} // namespace pelmora::test
