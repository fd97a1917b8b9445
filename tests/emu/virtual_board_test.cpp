// SPDX-License-Identifier: MIT
#include "emu/virtual_board.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives a VirtualBoard through 33-byte reports and checks its answers and its state. A request
// carries its kind in byte 1, its code in byte 2 and arguments from byte 3, while a reply has the
// code in byte 1 and data from byte 2. Queries (kind 1) go through query and are compared as whole
// reports, so the zero padding is checked too. Actions (kind 2) go through act, which fails if the
// board answers. Their effect is then seen through further queries or the board's state.
Bytes request(std::uint8_t kind, std::uint8_t code, const Bytes& args = {})
{
    Bytes report(33, 0);
    report[1] = kind;
    report[2] = code;
    // At most 30 argument bytes fit behind the three leading bytes; a longer list would be copied
    // past the end of the vector.
    std::ranges::copy(args, report.begin() + 3);
    return report;
}

Bytes reply(std::uint8_t code, const Bytes& data)
{
    Bytes report(33, 0);
    report[1] = code;
    std::ranges::copy(data, report.begin() + 2);
    return report;
}

// An unanswered query comes back as an empty vector, which never equals a 33-byte reply, so the
// caller's comparison fails instead of reading an empty optional.
Bytes query(VirtualBoard& board, std::uint8_t code, double nowMs = 0)
{
    const auto answer = board.handle(request(1, code), nowMs);
    return answer ? Bytes(answer->begin(), answer->end()) : Bytes{};
}

void act(VirtualBoard& board, std::uint8_t code, const Bytes& args = {})
{
    EXPECT_FALSE(board.handle(request(2, code, args), 0)) << "actions are not answered";
}

VirtualBoard factoryBoard(BoardKind kind, std::size_t position = 0)
{
    return VirtualBoard(kind, position, VirtualBoard::factoryState(kind));
}

TEST(VirtualBoard, AnswersEveryQueryWithTheCodeAndItsData)
{
    struct Case {
        const char* what;
        BoardKind kind;
        std::size_t position;
        std::uint8_t code;
        Bytes data;
    };
    // Data shorter than the report is padded with zeros by reply, so each case also claims that
    // nothing but zeros follows its data. The rows are 16 bytes, and a serial is seven characters
    // and a zero.
    const Case cases[] = {
        {"rx rows",
         BoardKind::Receiver,
         0,
         0x01,
         {0x00, 0x00, 0x00, 0x03, 0x9E, 0x0F, 0xC7, 0x90, 0xE0, 0x00, 0xF0, 0x01, 0x5F, 0x80, 0x75, 0x00}},
        {"tx rows",
         BoardKind::Transmitter,
         1,
         0x01,
         {0x00, 0x00, 0xF0, 0x1F, 0xFE, 0xF4, 0xFF, 0x0F, 0x3F, 0x88, 0xF0, 0x01, 0xEF, 0x80, 0x70, 0x00}},
        {"rx board type", BoardKind::Receiver, 0, 0x04, {0x00}},
        {"tx board type", BoardKind::Transmitter, 1, 0x04, {0x01}},
        {"unknown board type", BoardKind::Unknown, 2, 0x04, {0x07}},
        {"rx serial", BoardKind::Receiver, 0, 0x06, {'R', 'X', '1', '0', '2', '3', '1', 0x00}},
        {"tx serial", BoardKind::Transmitter, 1, 0x06, {'T', 'X', '1', '0', '2', '3', '2', 0x00}},
        {"firmware", BoardKind::Receiver, 0, 0x07, {1, 4, 0, 7, 0}},
        {"dirty", BoardKind::Transmitter, 1, 0x09, {0x00}},
        {"reset count", BoardKind::Receiver, 0, 0x0A, {0x01}},
        {"auto band", BoardKind::Transmitter, 1, 0x0B, {0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = factoryBoard(c.kind, c.position);
        EXPECT_EQ(query(board, c.code), reply(c.code, c.data));
    }
}

TEST(VirtualBoard, AnalogRecordIsBigEndianAndPlausible)
{
    auto board = factoryBoard(BoardKind::Receiver);
    const Bytes answer = query(board, 0x05, 1000);
    ASSERT_EQ(answer.size(), 33u);
    EXPECT_EQ(answer[1], 0x05);
    // Value i is the pair of bytes at 2 + 2i, high byte first: value(9) joins bytes 20 and 21, so
    // 0x01 and 0x00 give 0x0100.
    const auto value = [&](int i) { return answer[2 + 2 * i] << 8 | answer[3 + 2 * i]; };

    // Temperatures come in eighths of a degree, so 38 is a raw 304 and the tolerance of 2 allows
    // 288 to 320.
    EXPECT_NEAR(value(2) / 8.0, 38, 2) << "board temperature";
    EXPECT_NEAR(value(3) / 8.0, 45, 2) << "BGA temperature";
    for (int rail = 4; rail <= 7; ++rail)
        EXPECT_NEAR(value(rail), 245, 1) << rail;
    EXPECT_NEAR(value(8), 146, 1);
    EXPECT_EQ(value(9), 0x0100) << "factory code 0 wants band 0, locked";
    EXPECT_TRUE(std::all_of(answer.begin() + 24, answer.end(), [](auto b) { return b == 0; }));
}

TEST(VirtualBoard, IgnoresRequestsItDoesNotKnow)
{
    // Unknown codes are tried under both known kinds, then kinds 0 and 3 with a code that kinds 1
    // and 2 do know, so the kind has to be checked as well as the code.
    const Bytes requests[] = {
        request(1, 0x02),         request(1, 0x03),
        request(1, 0x08),         request(1, 0x0C), // no such query
        request(2, 0x04),         request(2, 0x09),
        request(2, 0x02, {0xFF}),                                 // no such action
        request(0, 0x01),         request(3, 0x01, {0xFF, 0xFF}), // no such kind
    };
    for (const auto& r : requests) {
        auto board = factoryBoard(BoardKind::Receiver);
        EXPECT_FALSE(board.handle(r, 0)) << int(r[1]) << ":" << int(r[2]);
        // No answer alone would not show that a request was ignored, as actions are unanswered
        // too; the state must also be untouched.
        EXPECT_EQ(board.state(), VirtualBoard::factoryState(BoardKind::Receiver));
    }
}

TEST(VirtualBoard, DirtyUntilSavedAndReloadRestoresTheSavedCopy)
{
    auto board = factoryBoard(BoardKind::Receiver);
    const Bytes saved{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                      0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
    // Differs from the saved rows in every byte, so a reload that restored only some of them would
    // show.
    const Bytes edited{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
                       0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F};
    // Takes the rows by value, because the sixteenth byte is appended to the copy and the caller's
    // fifteen are used again later.
    auto rowsWith = [](Bytes rows) {
        rows.push_back(0x00); // row 15
        return reply(0x01, rows);
    };

    // Writing rows changes the live copy only, hence the dirty flag of 1 until action 0x03 saves
    // it.
    act(board, 0x01, saved);
    EXPECT_EQ(query(board, 0x01), rowsWith(saved));
    EXPECT_EQ(query(board, 0x09), reply(0x09, {1}));
    act(board, 0x03);
    EXPECT_EQ(query(board, 0x09), reply(0x09, {0}));

    // The save above stored the band flag as 1, so this 0 exists only in the live copy and the
    // reload below has to bring back 1.
    act(board, 0x0B, {0});
    EXPECT_EQ(query(board, 0x09), reply(0x09, {1})) << "the band flag counts too";
    act(board, 0x01, edited);
    EXPECT_EQ(query(board, 0x0B), reply(0x0B, {0}));

    act(board, 0x08);
    EXPECT_EQ(query(board, 0x01), rowsWith(saved));
    EXPECT_EQ(query(board, 0x0B), reply(0x0B, {1}));
    EXPECT_EQ(query(board, 0x09), reply(0x09, {0}));
}

TEST(VirtualBoard, Row15IsReadOnly)
{
    auto board = factoryBoard(BoardKind::Transmitter);
    // One byte more than the writable rows: the first fifteen are stored, and the sixteenth is
    // dropped without the whole write being refused.
    Bytes sixteen(16, 0xA5);
    act(board, 0x01, sixteen);
    Bytes expected(15, 0xA5);
    expected.push_back(0x00);
    EXPECT_EQ(query(board, 0x01), reply(0x01, expected));
}

TEST(VirtualBoard, PowerCycleReloadsAndCountsInOneByte)
{
    // Only live values are altered here; savedRows keeps the factory rows, so live and saved
    // differ before the power cycle.
    BoardState state = VirtualBoard::factoryState(BoardKind::Receiver);
    state.rows.fill(0x55);
    state.autoBand = false;
    state.resetCount = 255;
    VirtualBoard board(BoardKind::Receiver, 0, state);

    board.powerCycle();
    EXPECT_EQ(board.state().rows, state.savedRows);
    EXPECT_TRUE(board.state().autoBand);
    // The count goes from 255 to 0 with a single power cycle, which also shows that constructing a
    // board from a state does not count as a reset.
    EXPECT_EQ(query(board, 0x0A), reply(0x0A, {0}));
    board.powerCycle();
    EXPECT_EQ(query(board, 0x0A), reply(0x0A, {1}));
}

TEST(VirtualBoard, OnlyTheTransmitterHasVideoSkews)
{
    EXPECT_FALSE(factoryBoard(BoardKind::Receiver).videoSkews());
    EXPECT_FALSE(factoryBoard(BoardKind::Unknown).videoSkews());
    auto receiver = factoryBoard(BoardKind::Receiver);
    // Zeros are in range, as the transmitter takes them in the next test, so the refusal is due to
    // the kind of board.
    EXPECT_FALSE(receiver.setVideoSkews({}));
    EXPECT_FALSE(receiver.saveVideoSkews());

    BoardState old = VirtualBoard::factoryState(BoardKind::Transmitter);
    old.video.reset(); // a state file from before the skews were kept
    // A transmitter state without skews is filled with the factory ones on construction, which
    // makes it equal to a fresh factory state.
    EXPECT_EQ(VirtualBoard(BoardKind::Transmitter, 0, old).state(),
              VirtualBoard::factoryState(BoardKind::Transmitter));
}

TEST(VirtualBoard, VideoSkewsChangeLiveAndPowerOnFromTheSavedCopy)
{
    auto board = factoryBoard(BoardKind::Transmitter);
    const VideoSkews factory = *board.videoSkews();
    VideoSkews saved{};
    // 500 is the largest skew accepted; 501 is refused below.
    saved.fill(500);
    ASSERT_TRUE(board.setVideoSkews(saved));
    ASSERT_TRUE(board.saveVideoSkews());
    // Set but not saved, so it must be lost at the power cycle.
    VideoSkews edited{};
    edited[2] = 7;
    ASSERT_TRUE(board.setVideoSkews(edited));
    EXPECT_EQ(board.videoSkews(), edited);
    EXPECT_EQ(query(board, 0x09), reply(0x09, {0})) << "the rows' dirty flag ignores the skews";

    VideoSkews tooLong = edited;
    // One value out of range refuses the whole set, including the eleven or more valid ones around
    // it.
    tooLong[11] = 501;
    EXPECT_FALSE(board.setVideoSkews(tooLong));
    EXPECT_EQ(board.videoSkews(), edited) << "a refused write changes nothing";

    act(board, 0x08); // reloading the rows leaves the skews alone
    EXPECT_EQ(board.videoSkews(), edited);
    board.powerCycle();
    EXPECT_EQ(board.videoSkews(), saved);
    // Guards the check above: were the two equal, a power cycle that fell back to factory skews
    // would pass as well.
    EXPECT_NE(saved, factory);
}

} // namespace
} // namespace pelmora::emu
