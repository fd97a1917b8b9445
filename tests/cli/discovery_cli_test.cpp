// SPDX-License-Identifier: MIT
#include "cli_run.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

using Discovery = CliRun;

// Several kits: the serial numbers choose the boards; the others are asked
// their serial numbers and left alone.
TEST_F(Discovery, SerialNumbersChooseTheBoardsOfOneKit)
{
    const CliOutcome outcome = run(
        {"--simulate=rx,tx,rx,tx", "--sim-state", stateDir.string(), "--rx-serial", "RX10233", "rows", "rx"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The boards are numbered 0 to 3. Each is asked 00 01 04 until the match, but only the
    // receivers, 0 and 2, are asked 00 01 06. Device 2 carries the wanted serial, so the search
    // ends there: device 3 gets no request, and the rows are read from device 2 alone.
    EXPECT_EQ(wireWrites(), (std::vector<std::string>{request(0, "00 01 04"), request(0, "00 01 06"),
                                                      request(1, "00 01 04"), request(2, "00 01 04"),
                                                      request(2, "00 01 06"), request(2, "00 01 01")}));

    // The option follows the command here and came before it above; both places must work.
    const CliOutcome tx = run({"--simulate=rx,tx,rx,tx", "--sim-state", stateDir.string(), "identity", "tx",
                               "--tx-serial", "TX10234"});
    ASSERT_EQ(tx.status, 0) << tx.err;
    // Eight characters are the seven of the serial and its newline.
    EXPECT_EQ(tx.out.substr(0, 8), "TX10234\n");
}

TEST_F(Discovery, WithoutASerialTheFirstOfEachKindIsUsed)
{
    const CliOutcome outcome =
        run({"--simulate=rx,tx,rx,tx", "--sim-state", stateDir.string(), "identity", "rx"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Device 2 is a receiver as well, so RX10233 here would mean that a later board had replaced
    // the first.
    EXPECT_EQ(outcome.out.substr(0, 8), "RX10231\n");
}

// Discovery's messages are warnings: the command's status is its own.
TEST_F(Discovery, ASilentTransmitterDoesNotFailAWriteToTheReceiver)
{
    const std::string rows = "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";
    // The fault hits a board the command does not need. Its failed query must stay a warning, and
    // the write must still reach device 0.
    const CliOutcome outcome = simulated({"--sim-fault", "tx:silent", "write", "rx", rows});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "pelmora-cli: warning: ReadBoardType failed\n");
    EXPECT_EQ(wireWrites().back(), request(0, "00 02 01 " + rows));
}

TEST_F(Discovery, ASilentDeviceOfOurVendorDoesNotSilenceStatus)
{
    // The fault names its device by position, 0, as the silent one is neither a receiver nor a
    // transmitter. The receiver is then device 1 and has to be found behind it.
    const CliOutcome outcome = run({"--simulate=unknown,rx,tx", "--sim-fault", "0:silent", "--sim-state",
                                    stateDir.string(), "status", "rx"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Temperature Board: "), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, "pelmora-cli: warning: ReadBoardType failed\n");

    // With --json the same warning belongs in the document, and "ok" stays true because only the
    // command itself decides it.
    const auto json = nlohmann::json::parse(run({"--simulate=unknown,rx,tx", "--sim-fault", "0:silent",
                                                 "--sim-state", stateDir.string(), "status", "rx", "--json"})
                                                .out);
    EXPECT_EQ(json["ok"], true);
    EXPECT_EQ(json["warnings"], nlohmann::json::parse(R"(["ReadBoardType failed"])"));
}

TEST_F(Discovery, ListWarnsOfUnusableDevicesBesideTheUsableOnes)
{
    // The fault is on the third device, which cannot be opened. The two before it are listed as
    // usual, and the status stays 0.
    const CliOutcome outcome =
        run({"--simulate=rx,tx,rx", "--sim-fault", "2:denied", "--sim-state", stateDir.string(), "list"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "rx\t0\tsim:0\tRX10231\tFW 1.4.7\ntx\t1\tsim:1\tTX10232\tFW 1.4.7\n");
    // Only the first line of the messages is fixed here; text after it is left open.
    EXPECT_TRUE(
        outcome.err.starts_with("pelmora-cli: warning: #2 sim:2: cannot be opened: Permission denied\n"))
        << outcome.err;
}

} // namespace
} // namespace pelmora::test
