// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "session_fixture.h"

namespace pelmora::test {
namespace {

// Holds the command line to its refusals: a wrong line ends with status 2, a message that names
// the problem, and no wire log. Each UsageCase in the two tables becomes one test of UsageError,
// which runs its words and makes the same four checks, so a new refusal needs only a new entry.
// The first table covers missing, unknown and out-of-range words, the second the suggestions given
// for mistyped ones. The tests at the end take the opposite side: spellings that look doubtful but
// have to be accepted.
struct UsageCase {
    // Tells the cases apart in the test names, through CaseName. GoogleTest wants these unique
    // within a suite and made of letters, digits and underscores only, hence the joined words.
    std::string name;
    // The words as typed after the program's name. They go to run(), so an entry that needs
    // virtual boards has to give --simulate itself; the entries about options that require it
    // leave it out on purpose.
    std::vector<std::string> args;
    // Has to follow "pelmora-cli: " directly but may stop before the end of the real message, as
    // "'540' is a channel plan: give the" does. An entry that ends in a newline, such as
    // negativeCount, also fixes where the message's line ends.
    std::string message;
};

// Adds nothing to CliRun but the parameter, so each case gets a fixture of its own and no file of
// one case can satisfy another.
class UsageError : public CliRun, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageError, ExitsWithTwoNamingTheProblemAndSendsNothing)
{
    const UsageCase& c = GetParam();
    const CliOutcome outcome = run(c.args);

    EXPECT_EQ(outcome.status, 2);
    // The message belongs on stderr alone; a script that reads stdout must not take an error for
    // data.
    EXPECT_EQ(outcome.out, "");
    // A search and not a comparison, because the message may go on after the part given in the
    // table.
    EXPECT_NE(outcome.err.find("pelmora-cli: " + c.message), std::string::npos) << outcome.err;
    // The file itself must be missing, not merely empty: the refusal has to come before the log is
    // opened, and so before a board is asked anything.
    EXPECT_FALSE(std::filesystem::exists(wireLog));
}

// One byte short of the 15 that write needs, so a case is made by what it adds: nothing gives 14,
// "0e 0f 10" gives 17, and a single bad word such as "100" or "0g" stands where the last byte
// belongs. The two counts lie just outside the accepted 15 and 16.
const std::string k14Bytes = "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d";

// Values are mostly chosen just past a limit. ifFilterQ has 3 bits, so 7 is its highest value and
// 8 is refused, even though the ifAtten=3 before it is valid: one bad field stops the whole set.
// row6to7 has 14 bits, and 0x4000 is 16384, one more than its highest value 16383; the message
// gives the number in decimal although it was typed in hex. The 11aj plan has the indices 0 to 3,
// so 4 is the first that is missing.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageError,
    ::testing::Values(
        UsageCase{"noCommand", {"--simulate"}, "no command given (one of list, identity, rows,"},
        UsageCase{"unknownCommand", {"blink"}, "'blink' is not a command (pelmora-cli --help lists them)"},
        UsageCase{"missingBoard", {"--simulate", "rows"}, "board is required"},
        UsageCase{"unknownBoard", {"--simulate", "rows", "rf"}, "board: rf not in {rx,tx}"},
        UsageCase{
            "shortVendorId", {"--vendor-id", "4d8", "list"}, "--vendor-id: '4d8' is not a USB vendor id"},
        UsageCase{"nonHexVendorId", {"--vendor-id", "0x04g8", "list"}, "--vendor-id: '0x04g8' is not"},
        UsageCase{
            "stateWithoutSimulate", {"--sim-state", "/nowhere", "list"}, "--sim-state requires --simulate"},
        UsageCase{
            "faultWithoutSimulate", {"--sim-fault", "rx:silent", "list"}, "--sim-fault requires --simulate"},
        UsageCase{"unknownBoardKind", {"--simulate=rx,rf", "list"}, "--simulate: unknown board kind 'rf'"},
        // --simulate takes its list only after '=': a word after it is no list.
        UsageCase{"listAfterSpace",
                  {"--simulate", "rx,tx", "list"},
                  "The following argument was not expected: rx,tx"},
        UsageCase{"unknownFault", {"--simulate", "--sim-fault", "rx:melt", "list"}, "unknown fault 'melt'"},
        UsageCase{"faultOnMissingBoard",
                  {"--simulate=tx", "--sim-fault", "rx:silent", "list"},
                  "--sim-fault names rx but no rx board is simulated"},
        UsageCase{"fourteenBytes",
                  {"--simulate", "write", "rx", k14Bytes},
                  "write takes 15 hex bytes (rows 0 to 14), or 16 as rows prints them, got 14"},
        UsageCase{"seventeenBytes",
                  {"--simulate", "write", "rx", k14Bytes, "0e 0f 10"},
                  "write takes 15 hex bytes (rows 0 to 14), or 16 as rows prints them, got 17"},
        UsageCase{"threeDigits", {"--simulate", "write", "rx", k14Bytes, "100"}, "'100' is not a hex byte"},
        UsageCase{"notHex", {"--simulate", "write", "rx", k14Bytes, "0g"}, "'0g' is not a hex byte"},
        UsageCase{"prefixedHex", {"--simulate", "write", "rx", k14Bytes, "0x1"}, "'0x1' is not a hex byte"},
        UsageCase{"autoBandTwo", {"--simulate", "autoband", "rx", "2"}, "value: Value 2 not in range 0 to 1"},
        UsageCase{"powerCycleOfRealBoard",
                  {"power-cycle", "rx"},
                  "power-cycle needs --simulate: a real board is power-cycled by hand"},
        // Fields, hex and channels by name: refused before anything is sent.
        UsageCase{"decodeTwoBytes", {"decode", "rx", "00 01"}, "decode takes 15 or 16 hex bytes"},
        UsageCase{"decodeBadHex", {"decode", "tx", k14Bytes, "xy"}, "'xy' is not a hex byte"},
        UsageCase{
            "unknownField", {"--simulate", "set", "rx", "fmOn=1"}, "'fmOn' is not a field of the rx chip"},
        UsageCase{"fieldTooWide",
                  {"--simulate", "set", "tx", "ifAtten=3", "ifFilterQ=8"},
                  "8 is too wide for ifFilterQ: 3 bits, 0 to 7"},
        UsageCase{
            "bitTooWide", {"--simulate", "set", "rx", "amSelect=2"}, "2 is too wide for amSelect: 1 bit"},
        UsageCase{"splitFieldTooWide",
                  {"--simulate", "set", "rx", "row6to7=0x4000"},
                  "16384 is too wide for row6to7: 14 bits, 0 to 16383"},
        UsageCase{"autoBandTooWide", {"--simulate", "set", "rx", "autoBand=2"}, "2 is too wide for autoBand"},
        UsageCase{"noEquals", {"--simulate", "set", "rx", "ifAtten"}, "'ifAtten' is not FIELD=VALUE"},
        UsageCase{"notANumber", {"--simulate", "set", "rx", "ifAtten=0xg"}, "'0xg' is not a number"},
        UsageCase{
            "unknownPlan", {"--simulate", "channel", "both", "wifi", "0"}, "'wifi' is not a channel plan"},
        UsageCase{"indexBeyondPlan",
                  {"--simulate", "channel", "rx", "11aj", "4"},
                  "'4' is not a channel of the IEEE 802.11aj plan (0 to 3)"},
        UsageCase{"bothOnlyForChannel", {"--simulate", "status", "both"}, "board: both not in {rx,tx}"},
        UsageCase{"negativeCount",
                  {"--simulate", "watch", "--count", "-1"},
                  "--count: Value -1 not in range 0 to 1000000000\n"}),
    CaseName{});

// A word that names nothing gets the names nearest to it.
INSTANTIATE_TEST_SUITE_P(
    Mistypes, UsageError,
    ::testing::Values(
        UsageCase{
            "field",
            {"--simulate", "set", "rx", "ifaten=3"},
            "'ifaten' is not a field of the rx chip; did you mean ifAtten? (pelmora-cli fields rx lists "
            "them)"},
        UsageCase{"fieldPart",
                  {"--simulate", "set", "tx", "atten=3"},
                  "'atten' is not a field of the tx chip; did you mean ifAtten?"},
        UsageCase{"control",
                  {"--simulate", "set", "tx", "txPower=1"},
                  "'txPower' is not a field of the tx chip; the panel's Tx Power sets powerDown0 to "
                  "powerDown14 together"},
        UsageCase{"neighbourBits",
                  {"--simulate", "set", "rx", "row3Bit2=1"},
                  "'row3Bit2' is not a field of the rx chip; did you mean row3Bit1, row3Bit0 or row13Bit7?"},
        UsageCase{"command", {"stauts", "rx"}, "'stauts' is not a command; did you mean status?"},
        UsageCase{"option", {"--jsn", "rows", "rx"}, "'--jsn' is not an option; did you mean --json?"},
        UsageCase{"commandOption",
                  {"--simulate", "watch", "--intervl", "100"},
                  "'--intervl' is not an option; did you mean --interval? (pelmora-cli watch --help lists "
                  "them)"},
        UsageCase{
            "plan",
            {"--simulate", "channel", "rx", "wigg", "1"},
            "'wigg' is not a channel plan (wigig, 11aj, 540, 500, or 1280 to 1283); did you mean wigig?"},
        UsageCase{"channelBoard",
                  {"--simulate", "channel", "bth", "60.48"},
                  "'bth' is not rx, tx or both; "
                  "did you mean both or tx?"},
        UsageCase{"frequency",
                  {"--simulate", "channel", "rx", "60.4"},
                  "no channel plan has a channel at 60.4; did you mean 60.48 GHz, 60.5 GHz or 60.0 GHz?"},
        UsageCase{"planAlone", {"--simulate", "channel", "rx", "540"}, "'540' is a channel plan: give the"},
        UsageCase{"noChannel", {"--simulate", "channel", "tx"}, "channel tx needs a frequency"}),
    CaseName{});

// --simulate takes an optional list; a command name after it is the command.
TEST_F(CliRun, SimulateLeavesAFollowingCommandAlone)
{
    // Were the next word taken as the list of boards, it would be refused as an unknown kind.
    // power-cycle proves more than that: it works only on virtual boards, so its success shows
    // that --simulate also took effect without a list.
    for (const char* command : {"power-cycle", "rows"}) {
        const CliOutcome outcome = run({"--sim-state", stateDir.string(), "--simulate", command, "rx"});
        EXPECT_EQ(outcome.status, 0) << command << ": " << outcome.err;
    }
    const CliOutcome listed = run({"--sim-state", stateDir.string(), "--simulate", "list"});
    // With no list given, both kinds are simulated. The whole output is compared: one line for
    // each board, receiver first, its values parted by tabs, with no heading.
    EXPECT_EQ(listed.out, "rx\t0\tsim:0\tRX10231\tFW 1.4.7\ntx\t1\tsim:1\tTX10232\tFW 1.4.7\n");
}

TEST_F(CliRun, AcceptsTheVendorIdWithOrWithoutPrefix)
{
    // The same four hex digits without a prefix and with each case of the x, the digits in either
    // case too. All four are needed: the table above has "4d8" refused.
    for (const char* id : {"04d8", "0x04D8", "0X04d8"}) {
        // An ordinary command follows the option, so status 0 means that the id was accepted and
        // the command then ran to its end.
        const CliOutcome outcome = simulated({"--vendor-id", id, "rows", "rx"});
        EXPECT_EQ(outcome.status, 0) << id << ": " << outcome.err;
    }
}

} // namespace
} // namespace pelmora::test
