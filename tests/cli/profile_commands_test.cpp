// SPDX-License-Identifier: MIT
#include "cli_run.h"

#include "chip/board_profile.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace pelmora::test {
namespace {

// The receiver's factory rows: the kit test saves an untouched receiver and expects these back.
const std::string kRxNormal = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75";
// Differs from the transmitter's factory rows in three places: row 9 is 8b instead of 88 (the two
// spare bits), row 10 is fc instead of f0, and row 13 is c0 instead of 80 (bit 6).
const std::string kTxGen2 = "00 00 f0 1f fe f4 ff 0f 3f 8b fc 01 ef c0 70";
// The request each run sends to both devices before its own work, whichever board the command
// names.
const std::vector<std::string> kDiscovery{request(0, "00 01 04"), request(1, "00 01 04")};

// Rows, then the flag, as a panel's commit sends them. The flag's report
// keeps rows 1 to 14 of the one before: the request buffer is cleared only
// for rows.
std::vector<std::string> commit(int device, const std::string& rows, int autoBand)
{
    // The flag takes the place of row 0, so substr(3) drops that row's two digits and space. With
    // flag 1 and kRxNormal the second report is "00 02 0b 01 00 00 03 ...".
    return {request(device, "00 02 01 " + rows),
            request(device, "00 02 0b 0" + std::to_string(autoBand) + " " + rows.substr(3))};
}

class ProfileCommands : public CliRun {
protected:
    std::string file(const std::string& name) const { return (root / name).string(); }

    std::string text(const std::string& name) const
    {
        // A missing file reads as an empty text, not as an error; callers that parse it then fail
        // in the parser.
        std::ifstream in(root / name);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    void write(const std::string& name, const std::string& content) const
    {
        // The stream is a temporary, closed at the end of the statement, so the content is in the
        // file before a command reads it. An existing file is replaced.
        std::ofstream(root / name) << content;
    }
};

// Saved, changed, loaded: the same rows and flag, sent as one commit.
TEST_F(ProfileCommands, ALoadedProfileBringsBackTheSavedRowsAndFlag)
{
    ASSERT_EQ(simulated({"write", "tx", kTxGen2}).status, 0); // spare bits of row 9 set
    // The factory flag is 1, so a saved 0 shows that the flag was read from the board and not
    // filled in.
    ASSERT_EQ(simulated({"autoband", "tx", "0"}).status, 0);
    const CliOutcome save = simulated({"profile", "save", "tx", file("tx.json")});
    ASSERT_EQ(save.status, 0) << save.err;
    const nlohmann::json saved = nlohmann::json::parse(text("tx.json"));
    EXPECT_EQ(saved["board"], "tx");
    EXPECT_EQ(saved["serial"], "TX10232");
    EXPECT_EQ(saved["rows"], kTxGen2);
    EXPECT_EQ(saved["autoBand"], 0);
    EXPECT_EQ(saved["fields"]["row13Bit6"], 1);

    // Moves both the rows and the flag away from the profile, so that the load has something to
    // undo.
    ASSERT_EQ(simulated({"set", "tx", "ifAtten=9", "fmOn=1", "autoBand=1"}).status, 0);
    const CliOutcome load = simulated({"profile", "load", "tx", file("tx.json")});
    ASSERT_EQ(load.status, 0) << load.err;
    std::vector<std::string> wire = kDiscovery;
    wire.push_back(serialQuery(1));
    for (const std::string& report : commit(1, kTxGen2, 0))
        wire.push_back(report);
    // The whole log is compared: a load that sent one report per field, or the flag before the
    // rows, would fail here.
    EXPECT_EQ(wireWrites(), wire);
    EXPECT_EQ(simulated({"rows", "tx"}).out, kTxGen2 + " 00\n");
    EXPECT_EQ(simulated({"autoband", "tx"}).out, "0\n");
}

TEST_F(ProfileCommands, AKitProfileHoldsBothBoardsAndLoadsTheReceiverFirst)
{
    ASSERT_EQ(simulated({"write", "tx", kTxGen2}).status, 0);
    ASSERT_EQ(simulated({"profile", "save", "kit", file("kit.json")}).status, 0);
    const nlohmann::json saved = nlohmann::json::parse(text("kit.json"));
    EXPECT_EQ(saved["board"], "kit");
    EXPECT_EQ(saved["rx"]["serial"], "RX10231");
    EXPECT_EQ(saved["tx"]["rows"], kTxGen2);

    // Changes both boards, so each has rows to restore. The flag stays 1, which is why both
    // commits below end with 1.
    ASSERT_EQ(simulated({"channel", "both", "540", "8"}).status, 0);
    const CliOutcome load = simulated({"profile", "load", "kit", file("kit.json"), "--json"});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(nlohmann::json::parse(load.out)["board"], "kit");
    std::vector<std::string> wire = kDiscovery;
    // Both serial numbers are asked for before the first row goes out, so neither board is changed
    // until both have been queried.
    wire.push_back(serialQuery(0));
    wire.push_back(serialQuery(1));
    for (const auto& report : commit(0, kRxNormal, 1))
        wire.push_back(report);
    for (const auto& report : commit(1, kTxGen2, 1))
        wire.push_back(report);
    EXPECT_EQ(wireWrites(), wire);
}

// Each case starts from a valid receiver profile. spoil alters the parsed document, or leaves it
// alone where the board named on the command line is what does not fit; problem is the text
// expected after the file's name.
struct BadProfile {
    const char* name;
    std::string board;
    std::function<void(nlohmann::json&)> spoil;
    std::string problem;
};

class RefusedProfile : public ProfileCommands, public ::testing::WithParamInterface<BadProfile> {};

// Checked before any controller is opened: not one report crosses the wire.
TEST_P(RefusedProfile, IsNamedAndNothingIsSent)
{
    ASSERT_EQ(simulated({"profile", "save", "rx", file("rx.json")}).status, 0);
    nlohmann::json document = nlohmann::json::parse(text("rx.json"));
    GetParam().spoil(document);
    write("rx.json", document.dump());
    // The save above has left its own reports in the log, and they must not be taken for the
    // load's.
    std::filesystem::remove(wireLog);
    const CliOutcome load = simulated({"profile", "load", GetParam().board, file("rx.json")});
    EXPECT_EQ(load.status, 2);
    // Compares the first line alone; what follows it on standard error is not part of this test.
    EXPECT_EQ(load.err.substr(0, load.err.find('\n')),
              "pelmora-cli: " + file("rx.json") + ": " + GetParam().problem);
    EXPECT_TRUE(wireWrites().empty());
}

// The last two differ in kind: bbFilterHi = 4 is beyond the field's top value of 3, while
// powerDown12 = 1 is a legal value that contradicts row 7 of the same file. The file holds the
// chip's state twice, and both forms must agree.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedProfile,
    ::testing::Values(BadProfile{"WrongBoard", "tx", [](nlohmann::json&) {},
                                 "the profile is for the receiver, not for the transmitter"},
                      BadProfile{"BoardForKit", "kit", [](nlohmann::json&) {},
                                 "the profile is for the receiver, not for the whole kit"},
                      BadProfile{"UnknownVersion", "rx", [](nlohmann::json& d) { d["version"] = 7; },
                                 "unknown profile format version 7 (this program reads version 1)"},
                      BadProfile{"FieldOutOfRange", "rx",
                                 [](nlohmann::json& d) { d["fields"]["bbFilterHi"] = 4; },
                                 "field bbFilterHi = 4 is out of range (0 to 3)"},
                      BadProfile{"FieldsDisagreeWithRows", "rx",
                                 [](nlohmann::json& d) { d["fields"]["powerDown12"] = 1; },
                                 "field powerDown12 = 1 disagrees with the rows, which hold 0 (row 7)"}),
    CaseName{});

TEST_F(ProfileCommands, AnUnreadableProfileIsNamed)
{
    const CliOutcome load = simulated({"profile", "load", "rx", file("none.json")});
    EXPECT_EQ(load.status, 2);
    EXPECT_NE(load.err.find("cannot read " + file("none.json")), std::string::npos) << load.err;
}

// A failed read leaves no file behind, and an earlier profile as it was.
TEST_F(ProfileCommands, AFailedReadWritesNoProfile)
{
    write("rx.json", "earlier");
    const std::string fault = "rx:silent@" + std::to_string((clock.nowMs() + 3.0) / 1000);
    const CliOutcome save = simulated({"--sim-fault", fault, "profile", "save", "rx", file("rx.json")});
    EXPECT_EQ(save.status, 1);
    EXPECT_EQ(text("rx.json"), "earlier");
}

TEST_F(ProfileCommands, DiffWithoutAReferenceComparesWithTheFactoryImage)
{
    const CliOutcome fresh = simulated({"diff", "rx"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(fresh.out, "no differences from the factory image\n");

    // 16 is binary 1 0000, so it changes row 10 alone, yet the report lists rows 10 and 11 because
    // the field lies in both. The flag is in no row, so its last column is empty.
    ASSERT_EQ(simulated({"set", "rx", "ifAtten=15", "synthFreq=16", "autoBand=0"}).status, 0);
    const CliOutcome changed = simulated({"diff", "rx"});
    EXPECT_EQ(changed.out, "field            value  reference  rows\n"
                           "ifAtten             15          0  5\n"
                           "synthFreq           16          0  10 11\n"
                           "autoBand             0          1\n");
    // Reading the chip is all a diff sends.
    EXPECT_EQ(wireWrites(), (std::vector<std::string>{kDiscovery[0], kDiscovery[1], request(0, "00 01 01"),
                                                      request(0, "00 01 0b")}));
}

TEST_F(ProfileCommands, DiffTakesAGenerationOrAProfileAndPrintsJson)
{
    const CliOutcome gen2 = simulated({"diff", "tx", "gen2", "--json"});
    ASSERT_EQ(gen2.status, 0) << gen2.err;
    const nlohmann::json document = nlohmann::json::parse(gen2.out);
    EXPECT_EQ(document["reference"], "Gen II default image");
    // The values come from the rows: f0 >> 2 is 60 against fc >> 2, 63; bit 6 of 80 is 0 against 1
    // in c0; the low two bits of 88 are 0 against 3 in 8b. Spare bits are compared too, though
    // they belong to no field.
    EXPECT_EQ(
        document["differences"],
        nlohmann::json::parse(R"([{"field": "row10Bits7to2", "value": 60, "reference": 63, "rows": [10]},
                                        {"field": "row13Bit6", "value": 0, "reference": 1, "rows": [13]},
                                        {"field": "spare bits", "value": 0, "reference": 3, "rows": [9]}])"));

    ASSERT_EQ(simulated({"profile", "save", "tx", file("tx.json")}).status, 0);
    // Changed after the save, so the profile still holds 0 and this one field is the whole
    // difference.
    ASSERT_EQ(simulated({"set", "tx", "fmOn=1"}).status, 0);
    const CliOutcome profile = simulated({"diff", "tx", file("tx.json")});
    EXPECT_EQ(profile.out, "field            value  reference  rows\n"
                           "fmOn                 1          0  5\n");

    // A word that is no known generation is tried as a file name, so the message has to cover both
    // readings.
    const CliOutcome unknown = simulated({"diff", "tx", "gen4"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("'gen4' is neither gen2, gen3 nor a profile file"), std::string::npos)
        << unknown.err;
}

} // namespace
} // namespace pelmora::test
