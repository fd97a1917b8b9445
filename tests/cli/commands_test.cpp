// SPDX-License-Identifier: MIT
#include "cli_run.h"
#include "emu/state_directory.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

namespace pelmora::test {
namespace {

// Runs commands against virtual boards and checks three things: exit status, printed text and the
// exact reports written to the wire. State passes from one run to the next through the fixture's
// state directory, so the order of runs within a test matters. The wire log is compared with the
// latest run alone and has to be looked at before the next command. Expected reports start with
// the discovery requests, followed by the serial-number query where a command journals its change.
// The failure tests at the end compare whole error output.
const std::string kSaved = "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";
const std::string kUnsaved = "f0 e0 d0 c0 b0 a0 90 80 70 60 50 40 30 20 10";
// Discovery asks the receiver at #0, then the transmitter at #1.
const std::vector<std::string> kDiscovery{request(0, "00 01 04"), request(1, "00 01 04")};

std::vector<std::string> afterDiscovery(std::vector<std::string> writes)
{
    // Inserting at the front lets afterSerial() add its query first and still end up with
    // discovery before it.
    writes.insert(writes.begin(), kDiscovery.begin(), kDiscovery.end());
    return writes;
}

// After discovery and the serial-number query of the board changed.
std::vector<std::string> afterSerial(int device, std::vector<std::string> writes)
{
    writes.insert(writes.begin(), serialQuery(device));
    return afterDiscovery(std::move(writes));
}

using BoardCommands = CliRun;

TEST_F(BoardCommands, SavedRowsComeBackAfterAPowerCycleInLaterRuns)
{
    ASSERT_EQ(simulated({"write", "rx", kSaved}).status, 0);
    // The receiver's row write clears the rest of the report.
    EXPECT_EQ(wireWrites(), afterSerial(0, {request(0, "00 02 01 " + kSaved)}));

    ASSERT_EQ(simulated({"save", "rx"}).status, 0);
    EXPECT_EQ(wireWrites(), afterSerial(0, {request(0, "00 02 03")}));

    // One quoted argument or fifteen: the same bytes.
    std::vector<std::string> unsaved{"write", "rx"};
    // A byte takes two digits and a space, so steps of 3 over the 44 characters give fifteen
    // arguments.
    for (std::size_t at = 0; at < kUnsaved.size(); at += 3)
        unsaved.push_back(kUnsaved.substr(at, 2));
    ASSERT_EQ(simulated(unsaved).status, 0);
    // Same report shape as for the single quoted argument, which shows that both forms reach the
    // board alike.
    EXPECT_EQ(wireWrites(), afterSerial(0, {request(0, "00 02 01 " + kUnsaved)}));
    // These rows are now active but not saved; without this check the power cycle below could seem
    // to restore something that had never been replaced.
    EXPECT_EQ(simulated({"rows", "rx"}).out.substr(0, kUnsaved.size()), kUnsaved);

    const CliOutcome cycled = simulated({"power-cycle", "rx"});
    EXPECT_EQ(cycled.status, 0) << cycled.err;
    // The power cycle itself sends no report to the board: discovery is all that the log shows.
    EXPECT_EQ(wireWrites(), kDiscovery);

    const CliOutcome rows = simulated({"rows", "rx"});
    EXPECT_EQ(rows.status, 0) << rows.err;
    // Just the fifteen written bytes are compared; the sixteenth that the board returns is not
    // part of a write.
    EXPECT_EQ(rows.out.substr(0, kSaved.size()), kSaved);
    EXPECT_EQ(rows.out.size(), 16 * 3U); // 16 bytes, a space or the line end after each
    EXPECT_EQ(wireWrites(), afterDiscovery({request(0, "00 01 01")}));
    EXPECT_EQ(simulated({"reset-count", "rx"}).out, "2\n");
}

TEST_F(BoardCommands, WriteMakesTheRowsDirtyAndReloadCleansThem)
{
    // Taken before the write, to compare with after the reload.
    const std::string factory = simulated({"rows", "tx"}).out;
    EXPECT_EQ(simulated({"dirty", "tx"}).out, "clean\n");

    ASSERT_EQ(simulated({"write", "tx", kUnsaved}).status, 0);
    const CliOutcome dirty = simulated({"dirty", "tx"});
    EXPECT_EQ(dirty.out, "dirty\n");
    // Asking whether the rows are dirty changes nothing on the board, so there is no serial-number
    // query.
    EXPECT_EQ(wireWrites(), afterDiscovery({request(1, "00 01 09")}));

    ASSERT_EQ(simulated({"reload", "tx"}).status, 0);
    // Reload does without the serial-number query too, unlike write and save.
    EXPECT_EQ(wireWrites(), afterDiscovery({request(1, "00 02 08")}));
    EXPECT_EQ(simulated({"dirty", "tx"}).out, "clean\n");
    // The write was never saved, so reloading brings back the rows from before it.
    EXPECT_EQ(simulated({"rows", "tx"}).out, factory);
}

TEST_F(BoardCommands, AutoBandIsReadAndSet)
{
    EXPECT_EQ(simulated({"autoband", "rx"}).out, "1\n");
    // Reading the flag needs one request; setting it below also asks for the serial number first.
    EXPECT_EQ(wireWrites(), afterDiscovery({request(0, "00 01 0b")}));

    const CliOutcome set = simulated({"autoband", "rx", "0"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(wireWrites(), afterSerial(0, {request(0, "00 02 0b 00")}));
    // The 0 sent looks the same in the log as the zeros that fill the report, so a read confirms
    // that the flag was taken.
    EXPECT_EQ(simulated({"autoband", "rx"}).out, "0\n");

    // The flag was never saved: a power cycle brings the saved one back.
    ASSERT_EQ(simulated({"power-cycle", "rx"}).status, 0);
    EXPECT_EQ(simulated({"autoband", "rx"}).out, "1\n");
}

TEST_F(BoardCommands, AnalogValuesAreOnePollInDecimal)
{
    const CliOutcome outcome = simulated({"ad", "tx"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream values(outcome.out);
    int count = 0;
    // Reading stops at the first text that is not a decimal number, so a value in another form
    // would lower the count.
    for (unsigned value = 0; values >> value;)
        ++count;
    EXPECT_EQ(count, 11) << outcome.out;
    // A single request brings all eleven values.
    EXPECT_EQ(wireWrites(), afterDiscovery({request(1, "00 01 05")}));
}

TEST_F(BoardCommands, IdentityShowsTheSerialAndThePanelsHardwareAndFirmwareLines)
{
    const CliOutcome outcome = simulated({"identity", "rx"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Serial "RX10231": the hardware id is its bytes 3 to 7, the zero included.
    EXPECT_EQ(outcome.out, "RX10231\nHW 3032333100\nFW 1.4.7\n");
    EXPECT_EQ(wireWrites(), afterDiscovery({request(0, "00 01 06"), request(0, "00 01 07")}));
}

TEST_F(BoardCommands, ListShowsEveryControllerWithItsDevicePathAndSerial)
{
    // The position in the list is the device number. The board called other holds number 1 but is
    // not listed, so the controllers are 0, 2 and 3. Their serial numbers follow the position as
    // well: 10231 plus 2 gives TX10233. run() is used because simulated() would pass its own
    // --simulate without a list.
    const CliOutcome outcome = run({"--simulate=rx,other,tx,rx", "--sim-state", stateDir.string(), "list"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "rx\t0\tsim:0\tRX10231\tFW 1.4.7\n"
                           "tx\t2\tsim:2\tTX10233\tFW 1.4.7\n"
                           "rx\t3\tsim:3\tRX10234\tFW 1.4.7\n");
    EXPECT_EQ(outcome.err, "");
    // Every controller is asked its board type, serial number and firmware.
    std::vector<std::string> expected;
    // One controller answers all three questions before the next is asked, and device 1 gets no
    // request.
    for (const int device : {0, 2, 3})
        for (const char* code : {"04", "06", "07"})
            expected.push_back(request(device, std::string("00 01 ") + code));
    EXPECT_EQ(wireWrites(), expected);
}

TEST_F(BoardCommands, JsonIsOneDocumentOnStdout)
{
    // The option is accepted both after the command and, further down, before it.
    const CliOutcome listed =
        run({"--simulate=rx,other,tx", "--sim-state", stateDir.string(), "list", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // parse() throws on text after the document, so this also shows that nothing else was printed.
    const auto list = nlohmann::json::parse(listed.out);
    EXPECT_EQ(list["ok"], true);
    EXPECT_EQ(list["controllers"], nlohmann::json::parse(R"([
        {"board": "rx", "device": 0, "path": "sim:0", "serial": "RX10231", "firmware": "1.4.7"},
        {"board": "tx", "device": 2, "path": "sim:2", "serial": "TX10233", "firmware": "1.4.7"}])"));

    ASSERT_EQ(simulated({"write", "rx", kSaved}).status, 0);
    const auto rows = nlohmann::json::parse(simulated({"--json", "rows", "rx"}).out);
    EXPECT_EQ(rows["command"], "rows");
    EXPECT_EQ(rows["board"], "rx");
    ASSERT_EQ(rows["rows"].size(), 16U);
    // Bytes are JSON numbers, not hex text; index 14 is the last byte written, and the sixteenth
    // comes from the board.
    EXPECT_EQ(rows["rows"][14], 0x0f);

    const auto identity = nlohmann::json::parse(simulated({"identity", "tx", "--json"}).out);
    // Without a list the transmitter is device 1, hence 10232 here and 10233 in the list above.
    EXPECT_EQ(identity["serial"], "TX10232");
    EXPECT_EQ(identity["hardware"], "3032333200");
    EXPECT_EQ(identity["firmware"], "1.4.7");
}

// One command that must fail, with the boards it meets and everything it has to say about it.
struct FailureCase {
    std::string name;
    std::string boards; // the --simulate list
    std::vector<std::string> args;
    std::vector<std::string> messages; // in order, each on a line of stderr
};

// Tests of this fixture are parameterized, so their names contain the slashes that the root
// directory's name has to replace.
class DeviceFailure : public CliRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceFailure, ExitsWithOneAndTheLinksMessages)
{
    const FailureCase& c = GetParam();
    std::vector<std::string> args{"--simulate=" + c.boards, "--sim-state", stateDir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliOutcome outcome = run(args);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // The expected text is built whole, so a message that is missing, added or out of order fails
    // the test; warnings count as messages too.
    std::string lines;
    for (const auto& message : c.messages)
        lines += "pelmora-cli: " + message + "\n";
    EXPECT_EQ(outcome.err, lines);
}

const std::string kNoBoardType = "gave no board type (no valid reply to the board-type request)";

// The messages depend on how far a board gets. An unplugged or absent one is not among the
// devices, so the general line stands alone. One that is present but cannot be opened or gives no
// usable board type adds a line with its number and path. In bothBoards the transmitter still
// passes discovery and fails later, when the receiver has already been changed, so the result is
// told for both. In noSuchSerial the receivers sit at positions 0 and 2, which gives RX10231 and
// RX10233.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFailure,
    ::testing::Values(
        FailureCase{"silent",
                    "rx,tx",
                    {"--sim-fault", "rx:silent", "rows", "rx"},
                    {"warning: ReadBoardType failed",
                     "no receiver controller found among the HID devices with vendor id 04d8",
                     "#0 sim:0: " + kNoBoardType}},
        FailureCase{"unplugged",
                    "rx,tx",
                    {"--sim-fault", "tx:unplug", "dirty", "tx"},
                    {"no transmitter controller found among the HID devices with vendor id 04d8"}},
        // With both boards at work, a message names the board it concerns.
        FailureCase{"bothBoards",
                    "rx,tx",
                    {"--sim-fault", "tx:silent@0.1", "channel", "both", "wigig", "1"},
                    {"tx: ReadReport returned with error",
                     "receiver: applied; transmitter: not applied (reading it failed)"}},
        FailureCase{"absent",
                    "rx",
                    {"save", "tx"},
                    {"no transmitter controller found among the HID devices with vendor id 04d8"}},
        FailureCase{"denied",
                    "rx,tx",
                    {"--sim-fault", "rx:denied", "rows", "rx"},
                    {"no receiver controller found among the HID devices with vendor id 04d8",
                     "#0 sim:0: cannot be opened: Permission denied",
                     "your user may not open the controllers: they need the udev rule " PELMORA_UDEV_RULE
                     ", which the Debian package and cmake --install put there (README.md, \"Real "
                     "hardware\", tells how to add it by hand); with the rule in place, run sudo udevadm "
                     "control --reload && sudo udevadm trigger and re-plug the controllers"}},
        FailureCase{"noSuchSerial",
                    "rx,tx,rx",
                    {"--rx-serial", "RX4", "status", "tx"},
                    {"no receiver has serial number RX4; receivers found: RX10231, RX10233"}},
        FailureCase{"listOfNothing",
                    "other",
                    {"list"},
                    {"Neither Rx nor Tx Devices Detected",
                     "no HID device has vendor id 04d8 (1 HID interface found; controllers with another "
                     "vendor id need --vendor-id)"}},
        FailureCase{"listOfUnusable",
                    "unknown,tx",
                    {"--sim-fault", "tx:short", "list"},
                    {"warning: ReadBoardType failed", "Neither Rx nor Tx Devices Detected",
                     "#0 sim:0: reported board type 7, neither a receiver (0) nor a transmitter (1)",
                     "#1 sim:1: " + kNoBoardType}}),
    CaseName{});

TEST_F(CliRun, FailureInJsonIsADocumentWithTheErrors)
{
    const CliOutcome outcome = simulated({"--sim-fault", "rx:silent", "--json", "rows", "rx"});
    EXPECT_EQ(outcome.status, 1);
    // The raw string needs its own delimiter, because the message text contains a closing
    // parenthesis followed by a quote. The message joins the errors with "; ", while the warning
    // stays in its own list. Whole documents are compared, so an extra key fails but the order of
    // keys does not matter.
    EXPECT_EQ(nlohmann::json::parse(outcome.out), nlohmann::json::parse(R"json({
        "command": "rows", "board": "rx", "ok": false, "status": 1,
        "message": "no receiver controller found among the HID devices with vendor id 04d8; #0 sim:0: gave no board type (no valid reply to the board-type request)",
        "errors": ["no receiver controller found among the HID devices with vendor id 04d8",
                   "#0 sim:0: gave no board type (no valid reply to the board-type request)"],
        "warnings": ["ReadBoardType failed"]})json"));
}

TEST_F(CliRun, StateHeldByAnotherProgramIsRefused)
{
    // The holder must live until the run is over, for it is what keeps the directory in use. The
    // name and PID given here are those that the refusal prints.
    const auto holder = emu::StateDirectory::open(stateDir, {"pelmora", 4242, ""});
    ASSERT_TRUE(holder.value) << holder.error;

    const CliOutcome outcome = simulated({"rows", "rx"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "pelmora-cli: the virtual boards' state directory '" + stateDir.string() +
                               "' is in use by pelmora (PID 4242); start it with --remote to share the kit, "
                               "or close it\n");
    // The refusal comes before the wire log is opened, so not even an empty file is left.
    EXPECT_FALSE(std::filesystem::exists(wireLog));
}

TEST_F(CliRun, AnUnwritableWireLogIsNamedWithTheReason)
{
    // A directory in the log's place cannot be opened for writing even by root, whom file modes
    // would not stop.
    std::filesystem::create_directory(wireLog);
    const CliOutcome outcome = simulated({"rows", "rx"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "pelmora-cli: cannot write the wire log " + wireLog.string() +
                               ": it is a directory, not a regular file\n");
}

} // namespace
} // namespace pelmora::test
