// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "session_fixture.h"

#include <algorithm>

namespace pelmora::test {
namespace {

// A command that changes the boards, with the transmitter unplugged on the way.
struct UnfinishedChange {
    std::string name;
    std::vector<std::string> before; // run first; "@NAME" is a file of the test's own
    std::vector<std::string> args;
    double unplugAfterMs;  // from the command's start
    std::size_t rxActions; // action reports that reached each board
    std::size_t txActions;
    std::string summary;
};

class ChangeCutShort : public CliRun, public ::testing::WithParamInterface<UnfinishedChange> {
protected:
    std::vector<std::string> words(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all = args;
        for (std::string& word : all)
            if (word.starts_with('@'))
                word = (root / word.substr(1)).string();
        return all;
    }

    std::size_t actions(const std::string& device) const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            wireWrites(), [&](const std::string& line) { return line.starts_with(device + " > 00 02"); }));
    }
};

TEST_P(ChangeCutShort, SaysWhatEachBoardGotAndSendsNothingMoreToTheFailedOne)
{
    const UnfinishedChange& c = GetParam();
    if (!c.before.empty()) {
        ASSERT_EQ(simulated(words(c.before)).status, 0);
    }
    std::vector<std::string> args{"--sim-fault",
                                  "tx:unplug@" + std::to_string((clock.nowMs() + c.unplugAfterMs) / 1000)};
    for (const std::string& word : words(c.args))
        args.push_back(word);
    const CliOutcome outcome = simulated(args);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.ends_with("pelmora-cli: " + c.summary + "\n")) << outcome.err;
    EXPECT_EQ(actions("#0"), c.rxActions);
    EXPECT_EQ(actions("#1"), c.txActions);
    // Its one failed write was the last one it was sent.
    const std::vector<std::string> wire = wireLines();
    const auto failed = std::ranges::find(wire, "#1 ! write-failed");
    ASSERT_NE(failed, wire.end());
    EXPECT_TRUE(std::none_of(failed + 1, wire.end(), [](const std::string& line) {
        return line.starts_with("#1 >") || line == "#1 ! write-failed";
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ChangeCutShort,
    ::testing::Values(
        UnfinishedChange{"kitProfile",
                         {"profile", "save", "kit", "@kit.json"},
                         {"profile", "load", "kit", "@kit.json"},
                         150,
                         2,
                         0,
                         "receiver: applied; transmitter: not applied (writing its rows failed)"},
        UnfinishedChange{"channelOnBoth",
                         {},
                         {"channel", "both", "540", "8"},
                         150,
                         2,
                         0,
                         "receiver: applied; transmitter: not applied (reading it failed)"},
        UnfinishedChange{"rowsWithoutTheFlag",
                         {},
                         {"set", "tx", "ifAtten=9"},
                         60,
                         0,
                         1,
                         "transmitter: rows applied, band flag not (writing it failed)"}),
    CaseName{});

// The receiver refused: the transmitter is left alone, and the summary says why.
TEST_F(CliRun, AKitStopsAtTheReceiverAndLeavesTheTransmitterAlone)
{
    ASSERT_EQ(simulated({"profile", "save", "kit", (root / "kit.json").string()}).status, 0);
    const std::string unplug = "rx:unplug@" + std::to_string((clock.nowMs() + 2) / 1000);
    const CliOutcome outcome =
        simulated({"--sim-fault", unplug, "profile", "load", "kit", (root / "kit.json").string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(
        outcome.err.ends_with("pelmora-cli: receiver: not applied (writing its rows failed); transmitter: "
                              "not applied (left alone once the other had failed)\n"))
        << outcome.err;
    // Besides discovery, the transmitter is only asked its serial number (the
    // unplugged receiver's query never reaches the wire).
    EXPECT_EQ(wireWrites(),
              (std::vector<std::string>{request(0, "00 01 04"), request(1, "00 01 04"), serialQuery(1)}));
}

} // namespace
} // namespace pelmora::test
