// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

using Names = CliRun;

// The rows each board was sent, in order, as "#<device> <rows 0 .. 14>".
std::vector<std::string> rowsSent(const std::vector<std::string>& writes)
{
    // A write reads like "#0 > 00 02 01 R0 R1 ...": two characters for the device, three for the
    // arrow and nine for the report's head, so row 0 starts at offset 14. Fifteen rows of "xx "
    // less the last space are 15 * 3 - 1 = 44 characters. Reads, and the report "00 02 0b" that
    // carries the flag, do not match and are left out. The offsets hold for a device number of one
    // digit.
    std::vector<std::string> sent;
    for (const std::string& write : writes)
        if (write.find(" > 00 02 01 ") != std::string::npos)
            sent.push_back(write.substr(0, 2) + " " + write.substr(14, 15 * 3 - 1));
    return sent;
}

// Rows 0 to 9 end in a space and rows 12 to 14 begin with one, so that each case can put its own
// rows 10 and 11 between them.
const std::string kRxRows = "00 00 00 03 9e 0f c7 90 e0 00 ";
const std::string kTxRows = "00 00 f0 1f fe f4 ff 0f 3f 88 ";
const std::string kRxRows12 = " 5f 80 75";
const std::string kTxRows12 = " ef 80 70";

// A channel by frequency or by plan and index: the code goes to row 10 bit 0
// and row 11 bits 7..4, the band to row 11 bits 3..1.
TEST_F(Names, ChannelByFrequencyOrPlanSendsItsCodeAndBand)
{
    // For example WiGig channel 0 has code 19, binary 1 0011: the top bit goes to row 10 (f0
    // becomes f1) and the low four, 3, to the upper half of row 11. Band 2 in bits 3..1 is 4, and
    // bit 0 stays set as in the factory row, so row 11 is 30 + 04 + 01 = 35 in hex.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> sent;
        std::string printed;
    } cases[] = {
        {{"rx", "60.48"},
         {"#0 " + kRxRows + "f1 f9" + kRxRows12},
         "rx on 60.48 GHz: wigig channel 1 (synthFreq=31 synthBand=4 autoBand=1)"},
        {{"tx", "61.56GHz"},
         {"#1 " + kTxRows + "f0 1b" + kTxRows12},
         "tx on 61.56 GHz: 540 channel 8 (synthFreq=1 synthBand=5 autoBand=1)"},
        {{"TX", "62.10 ghz"},
         {"#1 " + kTxRows + "f0 2b" + kTxRows12},
         "tx on 62.10 GHz: 11aj channel 2 (synthFreq=2 synthBand=5 autoBand=1)"},
        {{"both", "57"},
         {"#0 " + kRxRows + "f0 11" + kRxRows12, "#1 " + kTxRows + "f0 11" + kTxRows12},
         "rx and tx on 57.0 GHz: 500 channel 0 (synthFreq=1 synthBand=0 autoBand=1)"},
        {{"rx", "WiGig", "0"},
         {"#0 " + kRxRows + "f1 35" + kRxRows12},
         "rx on 58.32 GHz: wigig channel 0 (synthFreq=19 synthBand=2 autoBand=1)"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(stateDir); // each from the factory rows
        std::vector<std::string> args{"channel"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const CliOutcome outcome = simulated(args);
        // Each case has at least two words after "channel", so args[2] exists.
        SCOPED_TRACE(args[1] + " " + args[2]);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // For "both" the order counts as well: the receiver's rows go out before the
        // transmitter's.
        EXPECT_EQ(rowsSent(wireWrites()), c.sent);
        EXPECT_EQ(outcome.out, c.printed + "\n");
    }
}

TEST_F(Names, ChannelAloneListsThePlansWithoutAController)
{
    const CliOutcome text = run({"channel"});
    ASSERT_EQ(text.status, 0) << text.err;
    const auto lines = linesOf(text.out);
    ASSERT_EQ(lines.size(), 4U + 4 + 4 + 15 + 15);
    EXPECT_EQ(lines[0], "wigig  IEEE 802.11ad WiGig");
    EXPECT_EQ(lines[2], "   1  60.48 GHz");
    EXPECT_EQ(lines[5], "11aj  IEEE 802.11aj");
    EXPECT_EQ(lines[25], "  14  64.80 GHz");
    // This run has no --simulate, and a wire log would show that it had opened a virtual board all
    // the same.
    EXPECT_FALSE(std::filesystem::exists(wireLog));

    const auto json = nlohmann::json::parse(run({"channel", "--json"}).out);
    EXPECT_EQ(json["plans"][2]["plan"], "540");
    EXPECT_EQ(json["plans"][2]["channels"][8], nlohmann::json::parse(R"(
        {"index": 8, "frequency": "61.56 GHz", "synthFreq": 1, "synthBand": 5})"));
}

TEST_F(Names, AFieldIsTakenInAnyCaseThatNamesItAlone)
{
    ASSERT_EQ(simulated({"set", "tx", "ifAtten=3"}).status, 0);
    const std::vector<std::string> exact = rowsSent(wireWrites());
    // Back to the factory rows. Otherwise ifAtten would already be 3, and equal rows would say
    // nothing about whether IFATTEN was understood.
    std::filesystem::remove_all(stateDir);
    // The flag is 1 from the factory, so autoband=1 adds a second spelling to the test without
    // changing the rows.
    const CliOutcome outcome = simulated({"set", "tx", "IFATTEN=3", "autoband=1"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(rowsSent(wireWrites()), exact);
    EXPECT_EQ(simulated({"Rows", "tx"}).status, 0);
}

TEST_F(Names, FieldsListsRangesMeaningsAndTheBoardsValues)
{
    // The two stages share one table of labels. Stage 1 at 2 with stage 2 left at 0 is the pair
    // 2+0, hence the "0 (6 dB)" expected below on the line of stage 2, whose own code is still 0.
    ASSERT_EQ(simulated({"set", "rx", "ifAtten=3", "bbAttenStage1=2"}).status, 0);
    const CliOutcome live = simulated({"fields", "rx"});
    ASSERT_EQ(live.status, 0) << live.err;
    const auto lines = linesOf(live.out);
    ASSERT_EQ(lines.size(), 1U + 54);
    EXPECT_EQ(lines[0].substr(0, 20), "field          value");
    const auto line = [&](const std::string& name) {
        // The space after the name keeps a field from matching a longer one that begins with the
        // same letters.
        for (const std::string& text : lines)
            if (text.starts_with(name + " "))
                return text;
        // An unlisted name gives an empty text, in which the searches below find nothing, so the
        // expectation fails.
        return std::string();
    };
    EXPECT_NE(line("ifAtten").find("3 (4.0 dB)"), std::string::npos) << line("ifAtten");
    EXPECT_NE(line("ifAtten").find(" 0 to 15 "), std::string::npos) << line("ifAtten");
    EXPECT_NE(line("ifAtten").find(" row 5 bits 7..4 "), std::string::npos) << line("ifAtten");
    EXPECT_NE(line("ifAtten").find("IF Atten: 0=0.0 dB, 1=1.3 dB,"), std::string::npos) << line("ifAtten");
    EXPECT_NE(line("bbAttenStage2").find("0 (6 dB)"), std::string::npos) << line("bbAttenStage2");
    EXPECT_NE(line("bbAttenStage2").find("BB Atten (bbAttenStage1+bbAttenStage2): 0+0=0 dB, 2+0=6 dB"),
              std::string::npos)
        << line("bbAttenStage2");
    EXPECT_NE(line("synthFreq").find("row 10 bit 0, row 11 bits 7..4"), std::string::npos);
    EXPECT_NE(line("powerDown0").find("Rx Power: 0=on, 1=off"), std::string::npos) << line("powerDown0");

    // Without the board: the same less the values, and a warning.
    const CliOutcome absent =
        run({"--simulate=rx", "--sim-state", stateDir.string(), "fields", "tx", "--json"});
    ASSERT_EQ(absent.status, 0) << absent.err;
    EXPECT_NE(absent.err.find("warning: no transmitter controller found"), std::string::npos) << absent.err;
    const auto json = nlohmann::json::parse(absent.out);
    ASSERT_EQ(json["fields"].size(), 48U);
    // The whole object is compared, so a "value" member would fail the test. The labels spread 20
    // dB over 15 steps: code 2 is 2 * 20 / 15 = 2.67, shown as 2.7 dB.
    EXPECT_EQ(json["fields"][23], nlohmann::json::parse(R"({"name": "ifAtten", "bits": 4, "min": 0, "max": 15,
        "rows": "row 7 bits 7..4", "control": "IF Atten", "entries": [
        {"code": 0, "label": "0.0 dB"}, {"code": 1, "label": "1.3 dB"}, {"code": 2, "label": "2.7 dB"},
        {"code": 3, "label": "4.0 dB"}, {"code": 4, "label": "5.3 dB"}, {"code": 5, "label": "6.7 dB"},
        {"code": 6, "label": "8.0 dB"}, {"code": 7, "label": "9.3 dB"}, {"code": 8, "label": "10.7 dB"},
        {"code": 9, "label": "12.0 dB"}, {"code": 10, "label": "13.3 dB"}, {"code": 11, "label": "14.7 dB"},
        {"code": 12, "label": "16.0 dB"}, {"code": 13, "label": "17.3 dB"}, {"code": 14, "label": "18.7 dB"},
        {"code": 15, "label": "20.0 dB"}]})"));
}

// Whatever went wrong, --json gives a script one document to read.
TEST_F(Names, WithJsonAnErrorIsADocumentWithItsMessageAndStatus)
{
    // Status 2 is for words the program cannot accept, status 1 for a well-formed command whose
    // board is not there. The place of --json varies from first to last, and the misspelt command
    // has no --simulate.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--simulate", "set", "rx", "ifaten=3", "--json"},
         2,
         "'ifaten' is not a field of the rx chip; did you mean ifAtten? (pelmora-cli fields rx lists them)"},
        {{"--json", "stauts", "rx"},
         2,
         "'stauts' is not a command; did you mean status? (pelmora-cli --help lists them)"},
        {{"--json", "--simulate", "rows"}, 2, "board is required: rx (receiver) or tx (transmitter)"},
        {{"--json", "--simulate", "--sim-fault", "rx:melt", "list"},
         2,
         "unknown fault 'melt' in --sim-fault (expected silent, late, short, mismatch, unplug, "
         "replug or denied)"},
        {{"--json", "--simulate=tx", "--sim-state", stateDir.string(), "rows", "rx"},
         1,
         "no receiver controller found among the HID devices with vendor id 04d8"},
    };
    for (const auto& c : cases) {
        const CliOutcome outcome = run(c.args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(outcome.status, c.status);
        // The parser takes the whole of standard output and throws on anything after the first
        // document, so a stray line of text fails the test too.
        const auto json = nlohmann::json::parse(outcome.out);
        EXPECT_EQ(json["ok"], false);
        EXPECT_EQ(json["message"], c.message);
        EXPECT_EQ(json["status"], c.status);
        EXPECT_EQ(json["errors"], nlohmann::json::array({c.message}));
    }
}

} // namespace
} // namespace pelmora::test
