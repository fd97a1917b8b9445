// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"
#include "cli_run.h"
#include "file_size_limit.h"

#include <cstdlib>
#include <optional>
#include <sstream>

namespace pelmora::test {
namespace {

TEST_F(CliRun, SaveThatFailsIsAnErrorAndTheOldStateStays)
{
    const std::vector<std::string> state{"--simulate", "--sim-state", stateDir.string()};
    const auto with = [&](std::vector<std::string> words) {
        words.insert(words.begin(), state.begin(), state.end());
        return words;
    };
    ASSERT_EQ(runCli(clock, with({"power-cycle", "rx"})).status, 0);
    const CliOutcome before = runCli(clock, with({"rows", "rx"}));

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
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("HOME");
    const CliOutcome outcome = runCli(clock, {"--simulate", "list"});
    if (savedHome)
        ::setenv("HOME", savedHome->c_str(), 1);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("pelmora-cli: the virtual boards have nowhere to keep their state: neither "
                               "XDG_STATE_HOME nor HOME is an absolute path; give one, or --sim-state DIR"),
              std::string::npos)
        << outcome.err;
}

} // namespace
} // namespace pelmora::test
