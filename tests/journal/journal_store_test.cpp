// SPDX-License-Identifier: MIT
#include "journal/journal_store.h"
#include "journal/journal_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {
namespace {

// Appends entries to a JournalStore in a directory of its own and checks what reads back after
// torn lines, a killed writer and a full journal. The directory name holds the PID and the test's
// name, so tests running side by side do not meet, and it is removed before and after each test.
// entryAt makes entries that differ by their time, which lets a test work out the entry expected
// at any position. The tests without the fixture cover file names and time arguments.
class JournalDirectory : public ::testing::Test {
protected:
    JournalDirectory()
        : dir(std::filesystem::temp_directory_path() /
              ("pelmora-journal-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(dir);
    }
    ~JournalDirectory() override { std::filesystem::remove_all(dir); }

    // A change of the receiver's rows at the given time.
    static JournalEntry entryAt(std::int64_t unixMs)
    {
        SendImage after{};
        // Keeps the low byte only, so that rows vary with the time: 1000 gives 232 and 2000 gives
        // 208.
        after[0] = static_cast<std::uint8_t>(unixMs);
        return {.unixMs = unixMs,
                .chip = eCT_RX,
                .serial = "RX 7/1",
                .source = ChangeSource::Cli,
                .fields = {{"ifAtten", 0, 3}},
                .rowsBefore = SendImage{},
                .rowsAfter = after,
                .autoBandBefore = 1,
                .autoBandAfter = 1};
    }

    // Declared before current, whose initializer uses it; members are initialized in the order of
    // their declaration.
    const std::filesystem::path dir;
    // The file name of serial "RX 7/1", with the space and the slash percent-encoded.
    const std::filesystem::path current = dir / "RX%207%2F1.jsonl";
};

TEST_F(JournalDirectory, KeepsEveryCompleteLineOfAJournalCutShortByAKill)
{
    const JournalStore store(dir);
    ASSERT_EQ(store.append(entryAt(1'000)).error, "");
    ASSERT_EQ(store.append(entryAt(2'000)).error, "");
    // The store creates the directory itself, open to its owner alone.
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
    // Half of this line is written below without a newline, as a writer killed midway would leave
    // it.
    const std::string whole = entryLine(entryAt(3'000));
    {
        std::ofstream part(current, std::ios::app);
        // Lines that are no entry of ours, then the last one torn mid-write.
        part << "not json\n{}\n"
             << R"({"time":"2026-01-01T00:00:00.000Z","board":"rx"})" << '\n'
             << whole.substr(0, whole.size() / 2);
    }
    const auto afterKill = store.read("RX 7/1");
    ASSERT_TRUE(afterKill.value) << afterKill.error;
    // The foreign lines and the torn one are skipped without an error, and the entries before them
    // are kept.
    EXPECT_EQ(*afterKill.value, (std::vector{entryAt(1'000), entryAt(2'000)}));

    // The next change starts on a line of its own, below the torn one.
    ASSERT_EQ(store.append(entryAt(4'000)).error, "");
    EXPECT_EQ(*store.read("RX 7/1").value, (std::vector{entryAt(1'000), entryAt(2'000), entryAt(4'000)}));
}

// A program killed while it journals: every line it finished reads back,
// in order, and the journal goes on after it.
TEST_F(JournalDirectory, AKillWhileChangesAreJournalledLeavesEveryCompleteLineReadable)
{
    const JournalStore store(dir);
    const std::size_t line = entryLine(entryAt(1'000)).size();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child leaves through _exit, so it runs neither the fixture's destructor, which would
    // delete the directory, nor the rest of the test program.
    if (child == 0) {
        for (std::int64_t i = 1; i <= 1'000'000; ++i)
            (void)store.append(entryAt(i * 1'000));
        ::_exit(0);
    }
    // Until it has written a good many lines, or has stopped by itself.
    int status = 0;
    bool ended = false;
    while (!ended) {
        std::error_code error;
        if (std::filesystem::file_size(current, error) >= 200 * line)
            break;
        // WNOHANG makes this a poll: it returns the child's PID only once the child has ended by
        // itself.
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    ASSERT_FALSE(ended) << "the writer stopped before it was killed";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    // Waits until the child is gone, so the file no longer changes while it is read below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::ifstream file(current, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only lines closed by a newline count; a torn last line has none and must not appear among
    // the entries.
    const std::size_t complete = static_cast<std::size_t>(std::ranges::count(text, '\n'));
    const auto entries = store.read("RX 7/1");
    ASSERT_TRUE(entries.value) << entries.error;
    ASSERT_EQ(entries.value->size(), complete);
    for (std::size_t i = 0; i < complete; ++i)
        ASSERT_EQ((*entries.value)[i], entryAt(static_cast<std::int64_t>(i + 1) * 1'000)) << "line " << i + 1;

    ASSERT_EQ(store.append(entryAt(0)).error, "");
    // Time 0 is older than every other entry yet comes last, as entries are read in the order they
    // were appended, not sorted by time.
    EXPECT_EQ(store.read("RX 7/1").value->back(), entryAt(0));
}

TEST_F(JournalDirectory, AtItsBoundKeepsTheNewestChangesInTwoParts)
{
    const std::size_t line = entryLine(entryAt(1'000)).size();
    // Room for five lines in each part. Entries 1 to 15 fill three parts that are dropped in turn
    // as newer ones take their place.
    const JournalStore store(dir, 5 * line);
    for (std::int64_t i = 1; i <= 23; ++i)
        ASSERT_EQ(store.append(entryAt(i * 1'000)).error, "");

    const auto entries = store.read("RX 7/1");
    ASSERT_TRUE(entries.value) << entries.error;
    // Parts of five lines: the current holds 21 to 23, the older 16 to 20.
    ASSERT_EQ(entries.value->size(), 8U);
    for (std::size_t i = 0; i < entries.value->size(); ++i)
        EXPECT_EQ((*entries.value)[i], entryAt(static_cast<std::int64_t>(16 + i) * 1'000));
    EXPECT_LE(std::filesystem::file_size(current), 5 * line);
    EXPECT_LE(std::filesystem::file_size(dir / "RX%207%2F1.1.jsonl"), 5 * line);
}

TEST(JournalNames, SerialNumbersBecomeSafeFileNames)
{
    // Letters, digits, hyphens and underscores stay, and other bytes become a percent sign and two
    // hex digits. Encoding the dots keeps ".." from naming the parent directory, and an empty
    // serial still gets a usable name.
    const struct {
        std::string serial;
        std::string name;
    } cases[] = {
        {"RX000123", "RX000123"}, {"", "no-serial"},        {"..", "%2E%2E"},
        {"a/b c", "a%2Fb%20c"},   {"\xE9t\xE9", "%E9t%E9"}, {"rx_1-2", "rx_1-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialFileName(c.serial), c.name) << c.serial;
}

TEST(JournalTimes, ReadsUtcAndLocalTimes)
{
    const char* zone = std::getenv("TZ");
    // Copied, because the pointer from getenv may not survive the setenv below.
    const std::optional<std::string> saved = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "UTC-2", 1); // two hours east of UTC
    ::tzset();
    // A T between date and time goes with a closing Z and means UTC; a space goes without Z and
    // means local time. So 11:19:21 local, two hours ahead, is the same moment as 09:19:21Z. Mixed
    // forms and impossible dates such as 30 February are refused.
    const struct {
        std::string text;
        std::optional<std::int64_t> unixMs;
    } cases[] = {
        {"2026-12-15T09:19:21.042Z", 1'797'326'361'042},
        {"2026-12-15T09:19:21Z", 1'797'326'361'000},
        {"2026-12-15T09:19Z", 1'797'326'340'000},
        {"2026-12-15 11:19:21", 1'797'326'361'000},
        {"2026-12-15 11:19", 1'797'326'340'000},
        {"2026-12-15T09:19:21.042", std::nullopt},
        {"2026-02-30T09:19:21Z", std::nullopt},
        {"2026-12-15 11:19:21Z", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTimeArgument(c.text), c.unixMs) << c.text;
    // Puts the zone back for later tests in this process. A variable that was unset is removed
    // again rather than set to an empty string.
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace pelmora::test
