// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "session/version.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

using Conventions = CliRun;

// Compared with the constant compiled into the build, so a new version number needs no change
// here.
TEST_F(Conventions, VersionIsTheBuilds)
{
    const CliOutcome outcome = run({"--version"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, std::string("pelmora-cli ") + kPelmoraVersion + "\n");
}

TEST_F(Conventions, WriteTakesBackWhatRowsPrints)
{
    const std::string rows = "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";
    ASSERT_EQ(simulated({"write", "rx", rows}).status, 0);
    const CliOutcome read = simulated({"rows", "rx"});
    // Fifteen rows were written and sixteen come back; the last, row 15, reads 00.
    ASSERT_EQ(read.out, rows + " 00\n");

    // As the shell splits $(pelmora-cli rows rx): sixteen words.
    std::vector<std::string> write{"write", "rx"};
    // Each byte takes three characters, two digits and a separator. The output is 48 long, so the
    // last word starts at 45, and the bound keeps the closing newline from becoming a word.
    for (std::size_t at = 0; at + 2 <= read.out.size(); at += 3)
        write.push_back(read.out.substr(at, 2));
    // The command and the board, then sixteen bytes.
    ASSERT_EQ(write.size(), 18U);
    const CliOutcome written = simulated(write);
    EXPECT_EQ(written.status, 0) << written.err;
    // Row 15 is read-only: the same 15 rows go out.
    EXPECT_EQ(wireWrites().back(), request(0, "00 02 01 " + rows));
}

TEST_F(Conventions, SimulateAfterTheCommandLeavesTheBoardAlone)
{
    // A bare --simulate directly before "rx" must not take the board's name as its value, or the
    // rows command would be left without a board. A list of boards is given with an equals sign,
    // as in the second run.
    const CliOutcome outcome = run({"rows", "--simulate", "rx", "--sim-state", stateDir.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The last request is the read of the rows, and it goes to device 0, the receiver.
    EXPECT_EQ(wireWrites().back(), request(0, "00 01 01"));

    const CliOutcome listed = run({"list", "--simulate=tx", "--sim-state", stateDir.string()});
    EXPECT_EQ(listed.out, "tx\t0\tsim:0\tTX10231\tFW 1.4.7\n");
}

TEST_F(Conventions, StatusJsonGivesNumbersAndUnits)
{
    const CliOutcome outcome = simulated({"status", "tx", "--json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto readouts = nlohmann::json::parse(outcome.out)["readouts"];
    // Two temperatures and five voltages. The first and last labels are checked after the loop,
    // which pins the two ends of the order.
    ASSERT_EQ(readouts.size(), 7U);
    const CliOutcome text = simulated({"status", "tx"});
    for (const auto& readout : readouts) {
        ASSERT_TRUE(readout["value"].is_number()) << readout;
        // A raw reading is a count: a fraction or a negative number in the document fails here,
        // while the value above may be any number.
        ASSERT_TRUE(readout["raw"].is_number_unsigned()) << readout;
        EXPECT_EQ(readout["unit"], readout["group"] == "Temperature" ? "C" : "V");
        EXPECT_FALSE(readout.contains("text"));
    }
    EXPECT_EQ(readouts[0]["label"], "Board");
    EXPECT_EQ(readouts[6]["label"], "1.5");
}

struct HelpCase {
    std::string name;
    std::string command;
    // True for commands that work on a controller. The others need none, so their help must not
    // offer options for choosing or simulating one.
    bool deviceOptions;
};

class CommandHelp : public CliRun, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(CommandHelp, ShowsTheOptionsThatApply)
{
    const CliOutcome outcome = run({GetParam().command, "--help"});
    EXPECT_EQ(outcome.status, 0);
    // The two sides are compared as booleans, so an option fails both when it is missing where it
    // applies and when it is shown where it does not. The --json option is expected of every
    // command in the list.
    for (const char* option : {"--simulate", "--sim-fault", "--rx-serial", "--tx-serial", "--vendor-id"})
        EXPECT_EQ(outcome.out.find(option) != std::string::npos, GetParam().deviceOptions) << option << "\n"
                                                                                           << outcome.out;
    EXPECT_NE(outcome.out.find("--json"), std::string::npos) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp,
                         ::testing::Values(HelpCase{"rows", "rows", true}, HelpCase{"list", "list", true},
                                           HelpCase{"write", "write", true},
                                           HelpCase{"decode", "decode", false},
                                           HelpCase{"defaults", "defaults", false}),
                         CaseName{});

} // namespace
} // namespace pelmora::test
