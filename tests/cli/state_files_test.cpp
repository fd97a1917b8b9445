// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"
#include "cli_process.h"
#include "cli_run.h"
#include "file_size_limit.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace pelmora::test {
namespace {

// Checks what becomes of the virtual boards' state when it cannot be saved, has no directory to
// live in, or is spoilt in a directory closed to writing. Commands that run one after another on
// the same state directory share only what is on disk there, so the rows printed later show what
// an earlier command left. Here the rows are read before and after a failed write and must be the
// same.
TEST_F(CliRun, SaveThatFailsIsAnErrorAndTheOldStateStays)
{
    const std::vector<std::string> state{"--simulate", "--sim-state", stateDir.string()};
    // Puts the simulation options in front of a command's own words, so that all four runs use the
    // same state directory.
    const auto with = [&](std::vector<std::string> words) {
        words.insert(words.begin(), state.begin(), state.end());
        return words;
    };
    ASSERT_EQ(runCli(clock, with({"power-cycle", "rx"})).status, 0);
    const CliOutcome before = runCli(clock, with({"rows", "rx"}));

    // Declared outside the block so that the checks can read it after `full` is gone and the last
    // command runs without the limit.
    CliOutcome failed;
    {
        const FileSizeLimit full(16); // as a full disk does, even for root
        failed = runCli(clock, with({"write", "rx", "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"}));
    }
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("pelmora-cli: cannot save virtual board state file '" +
                              (stateDir / "board-0-rx.json").string() + "': file too large"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(runCli(clock, with({"rows", "rx"})).out, before.out) << "the last saved state is whole";
}

TEST_F(CliRun, WithoutAnyStateHomeRefusesSayingSo)
{
    const char* home = std::getenv("HOME");
    // The text is copied because the pointer from getenv may no longer be valid once the variable
    // is unset.
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    const CliOutcome outcome = runCli(clock, {"--simulate", "list"});
    // A HOME that was not set to begin with stays unset.
    if (savedHome)
        ::setenv("HOME", savedHome->c_str(), 1);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("pelmora-cli: the virtual boards have nowhere to keep their state: neither "
                               "XDG_STATE_HOME nor HOME is an absolute path; give one, or --sim-state DIR"),
              std::string::npos)
        << outcome.err;
}

// The state directory closed to writing, as a read-only medium or another
// user's directory would be, for root too (pelmora-cli runs without the
// power to override modes here); a transmitter file in it is spoilt.
class ReadOnlyStateDirectory : public CliRun {
protected:
    // The directory has to exist before closed() can change its mode.
    ReadOnlyStateDirectory() { std::filesystem::create_directories(stateDir); }
    ~ReadOnlyStateDirectory() override
    {
        std::error_code ignored; // left removable, by anyone, where it can be
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the whole test program.
        std::filesystem::permissions(stateDir, std::filesystem::perms::owner_all, ignored);
    }

    // Whether the mode binds pelmora-cli on this system.
    bool closed() const
    {
        // Read and execute stay, so files already there can still be opened; without write no
        // entry can be created, renamed or removed.
        std::filesystem::permissions(stateDir,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const std::string probe = (stateDir / "probe").string();
        return failsWithoutOverride([&probe] {
            // O_EXCL makes the probe succeed only by creating a new entry, which is the very thing
            // the mode forbids.
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::close(fd) == 0;
        });
    }

    CliOutcome process(const std::vector<std::string>& args) const
    {
        std::vector<std::string> words{"--simulate", "--sim-state", stateDir.string()};
        words.insert(words.end(), args.begin(), args.end());
        return runCliProcess(words, root);
    }

    // Built from the base class's stateDir, which is initialised before this member.
    const std::filesystem::path txFile = stateDir / "board-1-tx.json";
};

// The spoilt file cannot be moved aside: its board starts from the factory
// state, and a command on the other board goes on, warned.
TEST_F(ReadOnlyStateDirectory, AnUnusableFileThatStaysStopsNoCommandOnTheOtherBoard)
{
    // Both files have to be in place before closed() takes the write permission away: the
    // receiver's by a normal save, the transmitter's by hand.
    ASSERT_EQ(simulated({"write", "rx", "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"}).status, 0);
    const std::string rows = simulated({"rows", "rx"}).out;
    // The object is never closed, so this is not valid JSON.
    std::ofstream(txFile) << "{\"rows\": 12";
    if (!closed())
        GTEST_SKIP() << "this system lets pelmora-cli write into a directory of mode 0500";

    const CliOutcome read = process({"rows", "rx"});
    EXPECT_EQ(read.status, 0) << read.err;
    // The receiver's saved rows are still read, although the directory is closed and the file
    // beside them is spoilt.
    EXPECT_EQ(read.out, rows);
    // The detail between the brackets is left open: the message is matched in two parts, up to the
    // opening bracket and from the closing one.
    EXPECT_NE(read.err.find("pelmora-cli: warning: virtual board state file '" + txFile.string() +
                            "' is unusable ("),
              std::string::npos)
        << read.err;
    EXPECT_NE(
        read.err.find(") and cannot be moved aside (permission denied); it is left as it is, and the board "
                      "starts from the factory state, its changes not kept\n"),
        std::string::npos)
        << read.err;

    const CliOutcome changed = process({"write", "tx", "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"});
    // Reading went on with a warning, but a change that cannot be kept is an error.
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(
        changed.err.find("pelmora-cli: cannot save virtual board state file '" + txFile.string() +
                         "': an unusable file there is kept as it is; the board's changes are not kept"),
        std::string::npos)
        << changed.err;
    std::ifstream in(txFile);
    std::ostringstream kept;
    kept << in.rdbuf();
    // Byte for byte what the test wrote, so neither command replaced or repaired the file.
    EXPECT_EQ(kept.str(), "{\"rows\": 12");
}

} // namespace
} // namespace pelmora::test
