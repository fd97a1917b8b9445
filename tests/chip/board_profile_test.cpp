// SPDX-License-Identifier: MIT
#include "chip/board_profile.h"
#include "chip/chip_fields.h"
#include "session_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace pelmora {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// Normal-operation rows with the spare bits of row 9 set, as the generation
// II image has them: they must come back as they were.
constexpr SendImage kTxRows{0x00, 0x00, 0xF0, 0x1F, 0xFE, 0xF4, 0xFF, 0x0F,
                            0x3F, 0x8B, 0xF0, 0x01, 0xEF, 0x80, 0x70};

// The valid starting point that the refusal tests below damage in one place at a time; its band
// flag is 0.
BoardProfile rxProfile()
{
    return {eCT_RX, "RX10231", normalOpRows(eCT_RX), 0};
}

TEST(BoardProfile, ComesBackAsItWasWritten)
{
    // Between them the two profiles cover both chips and both values of the band flag. The
    // transmitter's spare bits belong to no named field, so they can only come back through the
    // "rows" text.
    const BoardProfile profiles[] = {rxProfile(), {eCT_TX, "TX10232", kTxRows, 1}};
    for (const BoardProfile& profile : profiles) {
        const Result<BoardProfile> read = parseBoardProfile(boardProfileText(profile), profile.chip);
        // ASSERT leaves the test here on a failed read, before the empty optional would be
        // dereferenced below.
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(*read.value, profile);
    }
    const KitProfile kit{rxProfile(), {eCT_TX, "TX10232", kTxRows, 1}};
    const Result<KitProfile> read = parseKitProfile(kitProfileText(kit));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, kit);
}

TEST(BoardProfile, ListsFormatBoardSerialEveryFieldRowsAndFlag)
{
    // A plain json object sorts its keys, which is enough for lookups by name; the check of the
    // field order at the end needs ordered_json for that reason.
    const json document = json::parse(boardProfileText(rxProfile()));
    EXPECT_EQ(document["format"], "pelmora-profile");
    EXPECT_EQ(document["version"], kProfileFormatVersion);
    EXPECT_EQ(document["board"], "rx");
    EXPECT_EQ(document["serial"], "RX10231");
    EXPECT_EQ(document["rows"], "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 75");
    EXPECT_EQ(document["autoBand"], 0);
    EXPECT_EQ(document["fields"].size(), chipFields(eCT_RX).size());
    // A field can cross a row boundary: rows 6 and 7 hold 0xC7 and 0x90, and 0xC790 shifted right
    // by two bits is 0x31E4, so the lowest two bits of row 7 are not part of it.
    EXPECT_EQ(document["fields"]["row6to7"], 0x31E4);
    // In declaration order, as the field map reads.
    EXPECT_EQ(nlohmann::ordered_json::parse(boardProfileText(rxProfile()))["fields"].begin().key(),
              "powerDown0");
}

// One way to damage a valid profile: spoil edits the parsed document in place, and problem is the
// complete message expected, not just a part of it.
struct Refusal {
    const char* name;
    std::function<void(json&)> spoil;
    std::string problem;
};

class RefusedBoardProfile : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedBoardProfile, NamesTheProblem)
{
    json document = json::parse(boardProfileText(rxProfile()));
    GetParam().spoil(document);
    // dump() writes the keys in sorted order, so "autoBand" comes before "format"; the parser must
    // therefore not depend on the order in which the writer puts them.
    const Result<BoardProfile> read = parseBoardProfile(document.dump(), eCT_RX);
    EXPECT_FALSE(read.value);
    EXPECT_EQ(read.error, GetParam().problem);
}

// Each case has a single defect, so its message doesn't hinge on which check runs first. The
// limits quoted follow from the field: ifAtten takes 0 to 15, so 16 is the first value refused.
// The two disagreement cases change a field but leave the rows alone, which shows that neither
// side silently overrides the other. FourteenRows has valid bytes but one too few, while RowNotHex
// has the right count and one bad digit.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedBoardProfile,
    ::testing::Values(Refusal{"ForeignFormat", [](json& d) { d["format"] = "other"; },
                              "not a Pelmora profile: it has no \"format\": \"pelmora-profile\""},
                      Refusal{"UnknownVersion", [](json& d) { d["version"] = 2; },
                              "unknown profile format version 2 (this program reads version 1)"},
                      Refusal{"TransmitterProfile", [](json& d) { d["board"] = "tx"; },
                              "the profile is for the transmitter, not for the receiver"},
                      Refusal{"KitProfile", [](json& d) { d["board"] = "kit"; },
                              "the profile is for the whole kit, not for the receiver"},
                      Refusal{"UnknownBoard", [](json& d) { d["board"] = "amp"; },
                              "unknown board type \"amp\" (rx, tx or kit)"},
                      Refusal{"FieldTooWide", [](json& d) { d["fields"]["ifAtten"] = 16; },
                              "field ifAtten = 16 is out of range (0 to 15)"},
                      Refusal{"NegativeField", [](json& d) { d["fields"]["amSelect"] = -1; },
                              "field amSelect = -1 is out of range (0 to 1)"},
                      Refusal{"FieldAsText", [](json& d) { d["fields"]["ifAtten"] = "3"; },
                              "field ifAtten: \"3\" is not a whole number"},
                      Refusal{"FieldMissing", [](json& d) { d["fields"].erase("synthBand"); },
                              "field synthBand is missing (0 to 7)"},
                      Refusal{"UnknownField", [](json& d) { d["fields"]["volume"] = 1; },
                              "\"volume\" is not a field of the receiver chip"},
                      Refusal{"FieldDisagreesWithRows", [](json& d) { d["fields"]["ifAtten"] = 3; },
                              "field ifAtten = 3 disagrees with the rows, which hold 0 (row 5)"},
                      Refusal{"SplitFieldDisagreesWithRows", [](json& d) { d["fields"]["synthFreq"] = 16; },
                              "field synthFreq = 16 disagrees with the rows, which hold 0 (rows 10 and 11)"},
                      Refusal{"FourteenRows",
                              [](json& d) { d["rows"] = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80"; },
                              "\"rows\" must be rows 0 to 14 as 15 hex bytes (\"00 1f ...\")"},
                      Refusal{"RowNotHex",
                              [](json& d) { d["rows"] = "00 00 00 03 9e 0f c7 90 e0 00 f0 01 5f 80 7g"; },
                              "\"rows\" must be rows 0 to 14 as 15 hex bytes (\"00 1f ...\")"},
                      Refusal{"FlagOutOfRange", [](json& d) { d["autoBand"] = 2; },
                              "autoBand = 2 is out of range (0 or 1)"},
                      Refusal{"NoSerial", [](json& d) { d.erase("serial"); },
                              "\"serial\" must be the serial number as text"}),
    test::CaseName{});

// Numbers and keys as a person or another program may write them, checked on
// the text itself: the messages quote them as written.
TEST(BoardProfile, WordsEachValueAsTheFileWroteIt)
{
    // The edits are made on the text because a trip through json would lose what is tested: 1e29
    // would be written back differently, and of two equal keys only one would remain.
    const std::string text = boardProfileText(rxProfile());
    // Changes the first match only. If the pattern is absent the expectation fails, and replace()
    // at npos then throws out_of_range. The patterns thus tie this test to the writer's layout: a
    // two-space indent, one space after each colon and a final newline.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string spoiled = text;
        const std::size_t at = spoiled.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return spoiled.replace(at, from.size(), to);
    };
    // The missing flag is cut out together with the comma before it, so the text stays valid JSON.
    // In the case of the double key the last "board" is the expected "rx", so only the check for
    // repeated keys can refuse it. The NUL case needs the s suffix, as a plain literal would end
    // at the NUL; the NUL follows the final newline, hence one line more than there are newlines,
    // at column 1.
    const struct {
        std::string from, to, problem;
    } cases[] = {
        {"\"autoBand\": 0", "\"autoBand\": 1.0",
         "autoBand = 1.0 is a number with a fraction, not a whole number (0 or 1)"},
        {"\"autoBand\": 0", "\"autoBand\": 1e29", "autoBand = 1e29 is too large (0 or 1)"},
        {",\n  \"autoBand\": 0", "", "autoBand is missing (0 or 1)"},
        {"\"autoBand\": 0", "\"autoBand\": -1", "autoBand = -1 is out of range (0 or 1)"},
        {"\"ifAtten\": 0", "\"ifAtten\": 3.0",
         "field ifAtten = 3.0 is a number with a fraction, not a whole number (0 to 15)"},
        {"\"ifAtten\": 0", "\"ifAtten\": 100000000000000000000000",
         "field ifAtten = 100000000000000000000000 is too large (0 to 15)"},
        {"\"board\": \"rx\"", "\"board\": \"tx\", \"board\": \"rx\"",
         "not a Pelmora profile: the key \"board\" is given twice in one object"},
        {"\n}\n", "\n}\n\0xyz"s,
         "not a Pelmora profile: it is not JSON: a NUL byte at line " +
             std::to_string(std::ranges::count(text, '\n') + 1) + ", column 1"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.to);
        const Result<BoardProfile> read = parseBoardProfile(replaced(refused.from, refused.to), eCT_RX);
        EXPECT_FALSE(read.value);
        EXPECT_EQ(read.error, refused.problem);
    }
    // Minus zero is still zero, unlike the -1 refused above, so it must be accepted and give the
    // same profile as an unedited file.
    const Result<BoardProfile> negativeZero =
        parseBoardProfile(replaced("\"ifAtten\": 0", "\"ifAtten\": -0"), eCT_RX);
    ASSERT_TRUE(negativeZero.value) << negativeZero.error;
    EXPECT_EQ(*negativeZero.value, rxProfile());
}

TEST(BoardProfile, RefusesWhatIsNoJsonProfile)
{
    // The text is 11 characters long, so column 12 is the place just past its end, where a value
    // was expected.
    EXPECT_EQ(parseBoardProfile("{\"format\": ", eCT_TX).error,
              "not a Pelmora profile: it is not JSON (line 1, column 12)");
    // An array is valid JSON but has no keys, so it gets the message for a foreign format instead
    // of a syntax error.
    EXPECT_EQ(parseBoardProfile("[1, 2]", eCT_TX).error,
              "not a Pelmora profile: it has no \"format\": \"pelmora-profile\"");
}

TEST(KitProfile, NamesTheBoardWhoseSettingsAreRefused)
{
    const KitProfile kit{rxProfile(), {eCT_TX, "TX10232", kTxRows, 1}};
    json document = json::parse(kitProfileText(kit));
    // The kit nests each board's settings under its own key, and that key becomes the prefix of
    // the message.
    document["tx"]["fields"]["fmOn"] = 2;
    EXPECT_EQ(parseKitProfile(document.dump()).error, "tx: field fmOn = 2 is out of range (0 to 1)");
    document.erase("tx");
    EXPECT_EQ(parseKitProfile(document.dump()).error, "tx: the transmitter's settings are missing");
    // The board type is judged before the two halves are looked for; otherwise this would complain
    // of missing settings.
    EXPECT_EQ(parseKitProfile(boardProfileText(rxProfile())).error,
              "the profile is for the receiver, not for the whole kit");
}

TEST(ProfileFile, ReplacesAnEarlierProfileWholeOrNotAtAll)
{
    // The process id in the name keeps test runs that overlap from sharing a folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("pelmora-profile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "rx.json";
    ASSERT_TRUE(writeProfileFile(file, "first").value);
    ASSERT_TRUE(writeProfileFile(file, "second").value);
    EXPECT_EQ(readProfileFile(file).value, "second");
    // Counts the directory's entries: after two writes only rx.json may be there, so a helper file
    // left by the writer would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary is left";

    // The writer doesn't create missing parent folders; it reports the full path and the reason.
    EXPECT_EQ(writeProfileFile(folder / "missing" / "rx.json", "x").error,
              "cannot write " + (folder / "missing" / "rx.json").string() + ": no such file or directory");
    EXPECT_EQ(readProfileFile(folder / "none.json").error,
              "cannot read " + (folder / "none.json").string() + ": no such file or directory");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace pelmora
