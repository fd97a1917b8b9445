// SPDX-License-Identifier: MIT
#include "cli_process.h"
#include "cli_run.h"
#include "session_fixture.h"

namespace pelmora::test {
namespace {

// All fifteen rows as one string: decode and write take them as a single argument.
const std::string kRxNormal = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75";

struct LostOutput {
    std::string name;
    std::vector<std::string> args; // after --simulate --sim-state DIR
};

class OutputLost : public CliRun, public ::testing::WithParamInterface<LostOutput> {
protected:
    // Takes the arguments rather than calling GetParam(), because the TEST_F below has no
    // parameter and GoogleTest aborts on GetParam() there.
    CliOutcome toFullDisk(const std::vector<std::string>& args) const
    {
        std::vector<std::string> words{"--simulate", "--sim-state", stateDir.string()};
        words.insert(words.end(), args.begin(), args.end());
        ProcessOptions options;
        // On Linux each write to /dev/full fails with ENOSPC, the error whose text the test
        // expects. It is a separate process whose standard output is redirected, so the test's own
        // output is untouched.
        options.stdoutTo = "/dev/full";
        return runCliProcess(words, root, options);
    }
};

// Standard output on a full disk: what the command printed is lost, and so is its success.
TEST_P(OutputLost, IsAFailureSaidOnStandardError)
{
    const CliOutcome outcome = toFullDisk(GetParam().args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "pelmora-cli: cannot write the output: No space left on device\n");
}

// Commands of every length of life are here: those that print once and end, and watch and serve,
// which would otherwise keep running. Port 0 lets the system pick a free port, so serve cannot
// fail on one already taken.
INSTANTIATE_TEST_SUITE_P(Commands, OutputLost,
                         ::testing::Values(LostOutput{"rows", {"rows", "rx"}},
                                           LostOutput{"status", {"status", "tx"}},
                                           LostOutput{"diff", {"diff", "rx"}}, LostOutput{"list", {"list"}},
                                           LostOutput{"jsonStatus", {"--json", "status", "rx"}},
                                           LostOutput{"decode", {"decode", "rx", kRxNormal}},
                                           LostOutput{"help", {"--help"}},
                                           LostOutput{"version", {"--version"}},
                                           // These stop at the first line that does not get through.
                                           LostOutput{"watch", {"watch", "--csv"}},
                                           LostOutput{"serve", {"serve", "--listen", "127.0.0.1:0"}}),
                         CaseName{});

// Nothing printed, nothing lost.
TEST_F(OutputLost, NotForACommandThatPrintsNothing)
{
    // The same full disk, but a successful write command has no output to lose, so its status must
    // stay 0. This guards against a check that fails merely because standard output is unusable.
    const CliOutcome outcome = toFullDisk({"write", "rx", kRxNormal});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

} // namespace
} // namespace pelmora::test
