// SPDX-License-Identifier: MIT
#include "telemetry/telemetry_log.h"

#include "file_size_limit.h"
#include "session_fixture.h"
#include "special_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// The values themselves do not matter here: expected lines are built with csvLine from the same
// record, so these tests check the writing and not the format.
const ADRecord kRecord{0x0180, 0x0040, 304, 361, 245, 245, 245, 245, 146, 0x0104, 0};

// Reads through a second handle while the log is still open, so it sees only what has already left
// the log's buffer. A missing or empty file gives an empty string.
std::string contents(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own directory and message recorder. The log is a local of the test body, so
// it is closed before the directory is removed.
class TelemetryLogFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    TelemetryLogFile() : dir(fs::temp_directory_path() / ("pelmora-log-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
    }
    ~TelemetryLogFile() override { fs::remove_all(dir); }

    const fs::path dir;
    RecordingMessages messages;
};

TEST_F(TelemetryLogFile, NewFileGetsTheHeaderThenOneLinePerSample)
{
    const fs::path path = dir / "new.csv";
    auto log = TelemetryLog::openFile(path, messages);
    ASSERT_TRUE(log);
    EXPECT_EQ(contents(path), csvHeader() + "\n") << "the header is on disk before the first sample";
    EXPECT_TRUE(log->write(sampleOf(0, eCT_RX, kRecord)));
    EXPECT_EQ(contents(path), csvHeader() + "\n" + csvLine(sampleOf(0, eCT_RX, kRecord)) + "\n")
        << "each line is on disk as soon as it is written";
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TelemetryLogFile, AnEarlierLogIsAppendedToNotOverwritten)
{
    const fs::path path = dir / "earlier.csv";
    // The temporary stream closes at the end of this statement, so the earlier content is complete
    // on disk before the log opens the file. The header is already there and must not be written a
    // second time.
    std::ofstream(path) << csvHeader() << "\nearlier line\n";
    auto log = TelemetryLog::openFile(path, messages);
    ASSERT_TRUE(log);
    log->write(sampleOf(0, eCT_TX, kRecord));
    EXPECT_EQ(contents(path),
              csvHeader() + "\nearlier line\n" + csvLine(sampleOf(0, eCT_TX, kRecord)) + "\n");
}

TEST_F(TelemetryLogFile, ALastLineCutShortStaysAndTheLogGoesOnBelowIt)
{
    const fs::path path = dir / "cut.csv";
    // Twenty characters end just after the seconds and their dot, inside the time field, and no
    // newline follows.
    std::ofstream(path) << csvHeader() << "\n" << csvLine(sampleOf(0, eCT_TX, kRecord)).substr(0, 20);
    auto log = TelemetryLog::openFile(path, messages);
    ASSERT_TRUE(log);
    log->write(sampleOf(200, eCT_RX, kRecord));
    // The newline after the fragment has to come from the log. Without it the new sample would be
    // glued to the cut line and both would be unreadable.
    EXPECT_EQ(contents(path), csvHeader() + "\n" + csvLine(sampleOf(0, eCT_TX, kRecord)).substr(0, 20) +
                                  "\n" + csvLine(sampleOf(200, eCT_RX, kRecord)) + "\n");
}

TEST_F(TelemetryLogFile, WhatCannotBeOpenedIsReportedByItsReasonAndNothingIsLogged)
{
    const SpecialPaths special;
    for (const SpecialPath& path : special.unwritable()) {
        SCOPED_TRACE(path.name);
        // Each path has to yield exactly one message, so those of the path before must go first.
        messages.shown.clear();
        EXPECT_FALSE(TelemetryLog::openFile(path.path, messages));
        // Fatal on purpose: the next check indexes the first message, which must exist.
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0], "Telemetry log " + path.path.string() +
                                         ": cannot open it for writing (" + path.reason + "); not logging");
    }
    messages.shown.clear();
    // This device can be opened for writing, and only the writes fail. Expecting a refusal here
    // shows that the kind of file is checked and not just whether the open succeeds.
    EXPECT_FALSE(TelemetryLog::openFile("/dev/full", messages));
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Telemetry log /dev/full: cannot open it for writing (it is a "
                                       "character device, not a regular file); not logging"});
}

TEST_F(TelemetryLogFile, AFullDiskIsReportedOnceAndTheLogStops)
{
    auto log = TelemetryLog::openFile(dir / "full.csv", messages);
    ASSERT_TRUE(log);
    {
        // The limit is the header plus its newline, which the file already holds, so the first
        // byte of a sample is the one that no longer fits.
        const FileSizeLimit full(csvHeader().size() + 1);
        // Five attempts against one expected message: after the first failure the log refuses
        // samples without reporting again.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(log->write(sampleOf(i, eCT_RX, kRecord)));
    }
    EXPECT_TRUE(log->stopped());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Telemetry log " + (dir / "full.csv").string() +
                                                       ": writing failed (file too large); logging stopped"});
}

TEST(TelemetryLogStream, WritesTheHeaderFirstToAStream)
{
    std::ostringstream out;
    RecordingMessages messages;
    // The caller passes the header text in, and it goes out ahead of the first sample. The name is
    // for messages only and does not appear in the output.
    TelemetryLog log(out, "standard output", messages, csvHeader());
    log.write(sampleOf(1500, eCT_TX, kRecord));
    EXPECT_EQ(out.str(), csvHeader() + "\n" + csvLine(sampleOf(1500, eCT_TX, kRecord)) + "\n");
}

} // namespace
} // namespace pelmora::test
