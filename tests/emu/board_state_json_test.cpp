// SPDX-License-Identifier: MIT
#include "emu/board_state_json.h"

#include <gtest/gtest.h>

namespace pelmora::emu {
namespace {

// Checks that a board's state survives being written as JSON and read back, and that bad text is
// refused with a message. The parse result holds a value or an error, so the value is tested
// before it is used. The serial number and the video skews may be absent; rejection is tested
// mainly by damaging a document that is known to parse.
TEST(BoardStateJson, RoundTrips)
{
    BoardState state = VirtualBoard::factoryState(BoardKind::Transmitter);
    state.rows[3] = 0xAB;
    state.autoBand = false;
    // 200 needs the unsigned range of a byte; read as a signed byte it would come back negative.
    state.resetCount = 200;
    // 500 is the largest skew the reader accepts and 0 the smallest. A different entry changes in
    // each list, so swapping live and saved would show.
    state.video->live[11] = 500;
    state.video->saved[0] = 0;
    const auto parsed = boardStateFromJson(boardStateToJson(state));
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(*parsed.value, state);
}

TEST(BoardStateJson, ASerialNumberOfAnyBytesRoundTrips)
{
    BoardState state = VirtualBoard::factoryState(BoardKind::Receiver);
    // The bytes include 0x00, 0xFF and others above 0x7F, which plain text or a signed char could
    // mangle. The file holds them as two-digit hex instead.
    state.serial = wire::Serial{0x52, 0x58, 0xE9, 0x1B, 0x00, 0xFF, 0x81, 0x7F};
    const std::string text = boardStateToJson(state);
    EXPECT_NE(text.find(R"("serial": "52 58 E9 1B 00 FF 81 7F")"), std::string::npos) << text;
    const auto parsed = boardStateFromJson(text);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(*parsed.value, state);

    // Without one the board makes its own from its position.
    EXPECT_EQ(boardStateToJson(VirtualBoard::factoryState(BoardKind::Receiver)).find("serial"),
              std::string::npos);
    std::string shortSerial = text;
    shortSerial.replace(shortSerial.find("52 58 E9"), 9, "52 58");
    EXPECT_FALSE(boardStateFromJson(shortSerial).value);
}

TEST(BoardStateJson, RejectsMalformedFiles)
{
    const char* rows = R"("00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 75")";
    // The values are pasted in as raw JSON, so a caller can supply a wrong type as well as a wrong
    // value. The saved fields stay good throughout.
    const auto document = [&](std::string_view rowsText, std::string_view autoBand, std::string_view count) {
        return "{\"rows\": " + std::string(rowsText) + ", \"autoBand\": " + std::string(autoBand) +
               ", \"savedRows\": " + rows +
               ", \"savedAutoBand\": true, \"resetCount\": " + std::string(count) + "}";
    };
    // The undamaged document has to parse first, or the rejections below would prove nothing.
    ASSERT_TRUE(boardStateFromJson(document(rows, "true", "1")).value);

    // Exactly 15 rows of hex digits are needed, a number does not pass for a boolean, and the
    // reset count must fit a byte, so 256 is one too many.
    const std::string bad[] = {
        "",
        "{\"rows\": ",
        "[]",
        document(R"("00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80")", "true", "1"),       // 14 rows
        document(R"("00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 75 00")", "true", "1"), // 16 rows
        document(R"("00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 7G")", "true", "1"),
        document(rows, "1", "1"),
        document(rows, "true", "256"),
        document(rows, "true", "-1"),
    };
    for (const auto& text : bad) {
        const auto parsed = boardStateFromJson(text);
        EXPECT_FALSE(parsed.value) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

TEST(BoardStateJson, VideoSkewsAreOptionalButCheckedWhenPresent)
{
    // Left without its closing brace so that each case can append more keys before adding it.
    const std::string head = R"({"rows": "00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 75", "autoBand": true,
        "savedRows": "00 00 00 03 9E 0F C7 90 E0 00 F0 01 5F 80 75", "savedAutoBand": true, "resetCount": 1)";
    const auto parsedOld = boardStateFromJson(head + "}");
    ASSERT_TRUE(parsedOld.value) << "files from before the skews still load: " << parsedOld.error;
    // Absent skews must leave video empty, which is not the same as a list of zeros.
    EXPECT_FALSE(parsedOld.value->video);

    const std::string twelve = "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 500]";
    const auto parsed =
        boardStateFromJson(head + R"(, "videoSkews": )" + twelve + R"(, "savedVideoSkews": )" + twelve + "}");
    ASSERT_TRUE(parsed.value) << parsed.error;
    ASSERT_TRUE(parsed.value->video);
    EXPECT_EQ(parsed.value->video->live[11], 500);

    // The saved list is good wherever it appears, so each rejection comes from the live list or
    // from the missing partner: the two lists are given together or not at all.
    const std::string bad[] = {
        R"(, "videoSkews": )" + twelve, // one list only
        R"(, "videoSkews": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "savedVideoSkews": )" + twelve, // eleven
        R"(, "videoSkews": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 501], "savedVideoSkews": )" + twelve,
        R"(, "videoSkews": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1], "savedVideoSkews": )" + twelve,
        R"(, "videoSkews": "0 1 2", "savedVideoSkews": )" + twelve,
    };
    for (const auto& tail : bad) {
        const auto rejected = boardStateFromJson(head + tail + "}");
        EXPECT_FALSE(rejected.value) << tail;
        // The search is case-sensitive, so a message that names just savedVideoSkews would not
        // match.
        EXPECT_NE(rejected.error.find("videoSkews"), std::string::npos) << tail;
    }
}

} // namespace
} // namespace pelmora::emu
