// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>

namespace pelmora::test {
namespace {

// Checks the commands that work on single named fields, on channels and on readouts, by what they
// print and by the exact requests they put on the wire. A change reads the board's rows and its
// automatic-band flag, alters the named fields and sends both back, so the bits it does not name
// have to return as they were. Each simulated run takes up the board state the one before left,
// which lets a later rows or autoband command confirm a change. A failed read must stop the
// command before anything is sent.
const std::string kRxNormal = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75";
const std::string kTxNormal = "00 00 f0 1f fe f4 ff 0f 3f 88 f0 01 ef 80 70";
// The requests that open a run on the simulated kit, one to each device; expected lists of
// requests begin with them.
const std::vector<std::string> kDiscovery{request(0, "00 01 04"), request(1, "00 01 04")};

using FieldCommands = CliRun;

TEST_F(FieldCommands, DecodePrintsEveryFieldByNameWithoutAController)
{
    // Differs from the normal image in row 7 only, 93 for 90, which sets its two lowest bits. Rows
    // 6 and 7 together are C793: the upper fourteen bits are 0x31E4, or 12772, and the two low
    // bits are fmSelect and powerDown12, both 1.
    const CliOutcome rx = run({"decode", "rx", "00 00 00 03 9e 0f c7 93 e0 00 f0 01 5f 80 75"});
    EXPECT_EQ(rx.status, 0) << rx.err;
    const auto rxLines = linesOf(rx.out);
    ASSERT_EQ(rxLines.size(), 54U);
    EXPECT_EQ(rxLines.front(), "powerDown0=0");
    EXPECT_EQ(rxLines[27], "row6to7=12772");
    EXPECT_EQ(rxLines[28], "fmSelect=1");
    EXPECT_EQ(rxLines[29], "powerDown12=1");
    // Not even a log file exists, so no board was opened.
    EXPECT_FALSE(std::filesystem::exists(wireLog));

    // Sixteen bytes as `rows` prints them; byte 15 is no field.
    const CliOutcome tx = run({"decode", "tx", kTxNormal, "ab", "--json"});
    ASSERT_EQ(tx.status, 0) << tx.err;
    const auto json = nlohmann::json::parse(tx.out);
    EXPECT_EQ(json["fields"].size(), 48U);
    // Rows 8 and 9 are 3F88, and without the two lowest bits that is 0xFE2, or 4066. Below, row 12
    // is EF, whose bits 4 to 1 are 0111, or 7.
    EXPECT_EQ(json["fields"]["row8to9"], 4066);
    EXPECT_EQ(json["fields"]["row12Bits4to1"], 7);
}

// The chip's rows are read, the fields changed, rows and flag sent.
TEST_F(FieldCommands, SetChangesOnlyTheNamedFields)
{
    const CliOutcome set = simulated({"set", "rx", "ifAtten=15", "synthFreq=0x1f", "autoBand=0"});
    ASSERT_EQ(set.status, 0) << set.err;
    // ifAtten fills the upper half of row 5, so 0f becomes ff. The five bits of synthFreq are
    // split: the top one is the lowest bit of row 10, f0 to f1, and the other four are the upper
    // half of row 11, 01 to f1.
    const std::string rows = "00 00 00 03 9e ff c7 90 e0 00 f1 f1 5f 80 75";
    // The flag's report keeps rows 1 to 14 of the one before: the receiver's
    // request buffer is cleared only for rows.
    EXPECT_EQ(wireWrites(),
              (std::vector<std::string>{kDiscovery[0], kDiscovery[1], serialQuery(0), request(0, "00 01 01"),
                                        request(0, "00 01 0b"), request(0, "00 02 01 " + rows),
                                        request(0, "00 02 0b 00 " + rows.substr(3))}));
    EXPECT_EQ(simulated({"rows", "rx"}).out, rows + " 00\n");
    EXPECT_EQ(simulated({"autoband", "rx"}).out, "0\n");
}

TEST_F(FieldCommands, ChannelSetsCodeAndBandWithAutomaticBandOn)
{
    // Turned off first, so that the 1 read at the end can only come from the channel command.
    ASSERT_EQ(simulated({"autoband", "tx", "0"}).status, 0);
    const CliOutcome outcome = simulated({"channel", "tx", "540", "8"}); // 61.56 GHz: code 1, band 5
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Row 11 goes from 01 to 1b: the upper half holds code 1, bits 3 to 1 hold band 5 (101), and
    // the lowest bit keeps its 1.
    EXPECT_EQ(simulated({"rows", "tx"}).out, "00 00 f0 1f fe f4 ff 0f 3f 88 f0 1b ef 80 70 00\n");
    EXPECT_EQ(simulated({"autoband", "tx"}).out, "1\n");
}

TEST_F(FieldCommands, ChannelBothPutsTheReceiverThenTheTransmitterOnIt)
{
    const CliOutcome outcome = simulated({"channel", "both", "1280", "1", "--json"}); // 60.48 GHz: 31, band 4
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(nlohmann::json::parse(outcome.out)["channel"], "60.48 GHz");
    std::vector<std::string> devices;
    // Each entry is cut down to its device, "#0" or "#1", and to whether it sends; a request
    // without 00 02 counts as a read.
    for (const std::string& write : wireWrites())
        devices.push_back(write.substr(0, 2) +
                          (write.find(" > 00 02 ") != std::string::npos ? " send" : " read"));
    // Discovery, both serial numbers, then each board read and sent.
    EXPECT_EQ(devices,
              (std::vector<std::string>{"#0 read", "#1 read", "#0 read", "#1 read", "#0 read", "#0 read",
                                        "#0 send", "#0 send", "#1 read", "#1 read", "#1 send", "#1 send"}));
    // Code 31 sets the lowest bit of row 10 and the upper half of row 11; band 4 (100) with the
    // kept low bit makes the lower half 9. Both boards get f1 f9 there and keep their other rows.
    EXPECT_EQ(simulated({"rows", "rx"}).out, "00 00 00 03 9e 0f c7 90 e0 00 f1 f9 5f 80 75 00\n");
    EXPECT_EQ(simulated({"rows", "tx"}).out, "00 00 f0 1f fe f4 ff 0f 3f 88 f1 f9 ef 80 70 00\n");
}

TEST_F(FieldCommands, StatusPrintsTheReadoutsAsThePanelShowsThem)
{
    const CliOutcome outcome = simulated({"status", "rx"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> got = linesOf(outcome.out);
    // The readings vary, so only their form is fixed, while the order and the number of lines are
    // exact.
    const std::vector<std::string> patterns = {
        R"(Temperature Board: \d+ C)",
        R"(Temperature BGA: \d+ C)",
        R"(Power 5: \d\.\d\d V)",
        R"(Power 4\.0: \d\.\d\d V)",
        R"(Power 3\.3: \d\.\d\d V)",
        R"(Power 2\.7: \d\.\d\d V)",
        R"(Power 1\.5: \d\.\d\d V)",
        R"(Band: \d+)",
        R"(Synth Status: (Low|Lock|High|none))",
    };
    ASSERT_EQ(got.size(), patterns.size()) << outcome.out;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(patterns[i]))) << got[i];
    // One request fetches all the readouts. The serial number is not asked for, unlike in a
    // command that changes the board.
    EXPECT_EQ(wireWrites(), (std::vector<std::string>{kDiscovery[0], kDiscovery[1], request(0, "00 01 05")}));
}

// The receiver falls silent after discovery (4 ms on): before its serial
// number is read (which fails quietly) and its rows, or before its band flag is.
TEST_F(FieldCommands, AFailedReadSendsNothing)
{
    const struct {
        double afterMs;
        const char* message;
    } cases[] = {{3.0, "ReadReport returned with error"}, {7.2, "getAutoSynthBand returned with error"}};
    for (const auto& c : cases) {
        const std::string fault = "rx:silent@" + std::to_string((clock.nowMs() + c.afterMs) / 1000);
        const CliOutcome outcome = simulated({"--sim-fault", fault, "set", "rx", "ifAtten=1"});
        EXPECT_EQ(outcome.status, 1) << fault;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // In the second case the rows were read and only the flag failed. Even then neither report
        // may go out.
        for (const std::string& write : wireWrites())
            EXPECT_EQ(write.find(" > 00 02 "), std::string::npos) << fault << ": " << write;
    }
}

} // namespace
} // namespace pelmora::test
