// SPDX-License-Identifier: MIT
#include "cli/cli_app.h"
#include "cli_run.h"
#include "session_fixture.h"
#include "telemetry/telemetry_csv.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pelmora::test {
namespace {

// A CSV line as the log writes it: time, board, seven readouts, band, lock.
const std::regex
    kCsvLine(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z,(rx|tx)(,\d+\.\d{3}){7},\d+,(Low|Lock|High|none))");

// Milliseconds of the day of an ISO 8601 time, enough to compare stamps of one run.
long msOfDay(const std::string& iso)
{
    // The positions rely on the fixed width of the stamp: hours at 11, minutes at 14, seconds at
    // 17, milliseconds at 20. A time of 00:01:02.345 gives (0 * 60 + 1) * 60 + 2 = 62 seconds, and
    // so 62345. The date is not read, so two stamps compare only within one day.
    return ((std::stol(iso.substr(11, 2)) * 60 + std::stol(iso.substr(14, 2))) * 60 +
            std::stol(iso.substr(17, 2))) *
               1000 +
           std::stol(iso.substr(20, 3));
}

using Watch = CliRun;

TEST_F(Watch, CsvPrintsTheHeaderThenOneLinePerRecordOfEachBoard)
{
    const CliOutcome outcome = simulated({"watch", "--count", "3", "--csv"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = linesOf(outcome.out);
    // The header and three rounds of two boards.
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines[0], csvHeader());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], kCsvLine)) << lines[i];
        // The stamp takes 24 characters and a comma follows, so the board's name starts at 25. The
        // receiver comes first in each round, which puts it on the odd lines.
        EXPECT_EQ(lines[i].substr(25, 2), i % 2 == 1 ? "rx" : "tx") << lines[i];
    }
    EXPECT_EQ(msOfDay(lines[3]) - msOfDay(lines[1]), 200) << "one poll every 200 ms by default";
    const auto wire = wireWrites();
    ASSERT_EQ(wire.size(), 2U + 6U) << "the board-type queries, then one ReadAD per record";
    // Counting from 2, the even entries are the receiver's, board 0, and the odd ones the
    // transmitter's, board 1: the same order as the printed lines.
    for (std::size_t i = 2; i < wire.size(); ++i)
        EXPECT_EQ(wire[i], request(static_cast<int>(i % 2), "00 01 05"));
}

TEST_F(Watch, IntervalSpacesThePollsAndOnlyTheBoardsPresentArePolled)
{
    // run() and not simulated(), because the test gives its own list of boards to --simulate.
    const CliOutcome outcome = run({"--simulate=tx", "--sim-state", stateDir.string(), "watch", "--interval",
                                    "500", "--count", "3", "--csv"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = linesOf(outcome.out);
    ASSERT_EQ(lines.size(), 4U);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(25, 2), "tx");
    // With one board, neighbouring lines are neighbouring rounds, so their stamps differ by the
    // interval itself.
    EXPECT_EQ(msOfDay(lines[2]) - msOfDay(lines[1]), 500);
    EXPECT_EQ(msOfDay(lines[3]) - msOfDay(lines[2]), 500);
}

TEST_F(Watch, JsonPrintsOneObjectPerLineNamedAsTheCsvColumns)
{
    const CliOutcome outcome = simulated({"watch", "--count", "1", "--json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = linesOf(outcome.out);
    // One object for each board and no header line, unlike the CSV.
    ASSERT_EQ(lines.size(), 2U);
    // ordered_json keeps the keys in the order of the text. The plain json type sorts them, and
    // the comparison with the columns below would then say nothing about their order.
    const nlohmann::ordered_json rx = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (const auto& item : rx.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, telemetryColumns());
    EXPECT_EQ(rx["board"], "rx");
    EXPECT_EQ(rx["lock"], "Lock");
    // Rounding to three decimals must change nothing, so the JSON carries no more digits than the
    // CSV: 4.987 becomes 4987 and then 4.987 again.
    EXPECT_DOUBLE_EQ(rx["power_5_v"].get<double>(), std::round(rx["power_5_v"].get<double>() * 1000) / 1000);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["board"], "tx");
}

TEST_F(Watch, TextShowsTheValuesAsThePanelsDo)
{
    const CliOutcome outcome =
        run({"--simulate=rx", "--sim-state", stateDir.string(), "watch", "--count", "1"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // regex_match has to cover the whole output, so this also demands exactly one line and no
    // header. Two temperatures and five voltages make up the seven readouts of a CSV line.
    EXPECT_TRUE(std::regex_match(
        outcome.out,
        std::regex(
            R"(\S+Z rx  \d+ C \d+ C  \d\.\d\d V \d\.\d\d V \d\.\d\d V \d\.\d\d V \d\.\d\d V  band \d Lock\n)")))
        << outcome.out;
}

struct MissingBoard {
    std::string name;
    // Global options, put in front of the watch command.
    std::vector<std::string> options;
    // Only what follows the warning that both cases share; the test itself supplies that first
    // line.
    std::string err;
};

class WatchWithoutTheTransmitter : public CliRun, public ::testing::WithParamInterface<MissingBoard> {};

// A board that is there but cannot be had is no reason to stop, nor one to keep quiet.
TEST_P(WatchWithoutTheTransmitter, WatchesTheReceiverAndWarnsWhy)
{
    std::vector<std::string> args = GetParam().options;
    for (const char* word : {"watch", "--count", "1", "--csv"})
        args.emplace_back(word);
    const CliOutcome outcome = simulated(args);
    // One board is enough: the missing one gives warnings, not a failing status.
    EXPECT_EQ(outcome.status, 0);
    const auto lines = linesOf(outcome.out);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1].substr(25, 2), "rx");
    // All of stderr is compared, so each reason has to appear once, in this order, with nothing
    // after it.
    EXPECT_EQ(outcome.err, "pelmora-cli: warning: no transmitter controller found among the HID devices with "
                           "vendor id 04d8\n" +
                               GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, WatchWithoutTheTransmitter,
    ::testing::Values(
        MissingBoard{
            "denied",
            {"--sim-fault", "tx:denied"},
            "pelmora-cli: warning: #1 sim:1: cannot be opened: Permission denied\n"
            "pelmora-cli: warning: your user may not open the controllers: they need the udev "
            "rule " PELMORA_UDEV_RULE ", which the Debian package and cmake --install put there (README.md, "
            "\"Real hardware\", tells how to add it by hand); with the rule in place, run sudo udevadm "
            "control --reload && sudo udevadm trigger and re-plug the controllers\n"},
        MissingBoard{
            "serialNotKnown",
            {"--tx-serial", "TX9"},
            "pelmora-cli: warning: no transmitter has serial number TX9; transmitters found: TX10232\n"}),
    CaseName{});

TEST_F(Watch, WithNeitherBoardIsAnError)
{
    const CliOutcome outcome = simulated({"--sim-fault", "rx:denied", "--sim-fault", "tx:denied", "watch"});
    // Status 1 where a single missing board gives 0: there is nothing left to watch.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // Only the beginning is fixed, since the reasons for each board may follow.
    EXPECT_TRUE(outcome.err.starts_with(
        "pelmora-cli: no receiver controller found among the HID devices with vendor id 04d8\n"
        "pelmora-cli: no transmitter controller found among the HID devices with vendor id 04d8\n"))
        << outcome.err;
}

TEST_F(Watch, CsvAndJsonExcludeEachOther)
{
    const CliOutcome outcome = simulated({"watch", "--csv", "--json"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("--csv and --json exclude each other"), std::string::npos);
    // --json was asked for: the error is a document.
    EXPECT_EQ(nlohmann::json::parse(outcome.out)["status"], 2);
}

TEST_F(Watch, ABoardThatFallsSilentIsReportedAndTheOtherKeepsBeingWatched)
{
    // The fault begins after 1 second and the rounds are 1000 ms apart, so the receiver answers in
    // the first round and is silent in the second.
    const CliOutcome outcome =
        simulated({"--sim-fault", "rx:silent@1", "watch", "--interval", "1000", "--count", "2", "--csv"});
    // The watch runs to its full count, but a board lost on the way still makes the status 1.
    EXPECT_EQ(outcome.status, 1);
    const auto lines = linesOf(outcome.out);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1].substr(25, 2), "rx");
    EXPECT_EQ(lines[2].substr(25, 2), "tx");
    EXPECT_EQ(lines[3].substr(25, 2), "tx") << "the second round has no receiver record";
    EXPECT_NE(outcome.err.find("no analog record came from the receiver controller"), std::string::npos)
        << outcome.err;
}

// kill -9 in the middle of a watch into a file: every line but the one being
// written is complete and whole.
TEST_F(Watch, AKilledWatchLeavesEveryCompletedLineIntact)
{
    const std::filesystem::path file = root / "watch.csv";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would run the rest of the test program a
    // second time, and a normal exit would flush output buffers copied from the parent.
    if (child == 0) {
        std::ofstream out(file);
        std::ostringstream err;
        VirtualClock childClock; // never waits: lines come as fast as they can be written
        const std::string state = stateDir.string();
        // No --count, so the watch goes on until it is killed.
        const char* argv[] = {"pelmora-cli", "--simulate", "--sim-state", state.c_str(), "watch", "--csv"};
        (void)cli::runCli(6, argv, out, err, childClock);
        ::_exit(0);
    }
    int status = 0;
    // Until the child has created the file, file_size reports an error and returns the largest
    // value, which is not below the limit; the test of `error` keeps the loop going then.
    for (std::error_code error; std::filesystem::file_size(file, error) < 256 * 1024 || error;) {
        // With WNOHANG, 0 means that the child is still running. Any other result fails at once,
        // where the loop might otherwise wait forever for the file to grow.
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the watch ended by itself";
        std::this_thread::yield();
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    // Once the child is reaped nothing writes to the file any more, so what is read below is
    // final.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    const std::size_t lastEnd = written.rfind('\n');
    ASSERT_NE(lastEnd, std::string::npos);
    // Keeps the last newline and leaves out what follows it, so only completed lines are held to
    // the pattern.
    const auto lines = linesOf(written.substr(0, lastEnd + 1));
    // Guards against a check of almost nothing: the file has at least 262144 bytes, so this holds
    // as long as the lines average less than about 262 bytes.
    ASSERT_GT(lines.size(), 1000U);
    EXPECT_EQ(lines[0], csvHeader());
    for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_TRUE(std::regex_match(lines[i], kCsvLine)) << "line " << i << ": " << lines[i];
    const std::string partial = written.substr(lastEnd + 1);
    // The second line's length, with one for its newline, serves as the measure of a whole record.
    EXPECT_LT(partial.size(), lines[1].size() + 1) << "at most the line being written is lost";
}

} // namespace
} // namespace pelmora::test
