// SPDX-License-Identifier: MIT
#include "hid/input_report_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {
namespace {

// Pushes reports into an InputReportQueue and checks their order, their form when popped and the
// limits on capacity. popAll empties a queue and returns byte 1 of each report, because an
// unnumbered queue puts a zero in byte 0 and the payload behind it. It is therefore meant for
// unnumbered reports only.
std::vector<std::uint8_t> popAll(InputReportQueue& queue)
{
    std::vector<std::uint8_t> firstBytes;
    std::array<std::uint8_t, 4> buf{};
    while (!queue.empty()) {
        queue.pop(buf);
        firstBytes.push_back(buf[1]);
    }
    return firstBytes;
}

TEST(InputReportQueue, NumbersReportsAsTheProtocolDoes)
{
    struct Case {
        bool numbered;
        std::vector<std::uint8_t> received;
        std::vector<std::uint8_t> read;
    };
    // An unnumbered report gains a leading zero, so three bytes are read as four; a numbered one
    // already starts with its number and stays as it is.
    const Case cases[] = {
        {false, {0x07, 0xAA, 0xBB}, {0x00, 0x07, 0xAA, 0xBB}},
        {true, {0x02, 0xAA}, {0x02, 0xAA}},
    };
    for (const auto& c : cases) {
        InputReportQueue queue(c.numbered);
        queue.push(c.received);
        std::array<std::uint8_t, 8> buf{};
        const std::size_t count = queue.pop(buf);
        EXPECT_EQ(std::vector(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(count)), c.read);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(InputReportQueue, ReportLongerThanTheBufferIsCut)
{
    InputReportQueue queue(false);
    queue.push(std::vector<std::uint8_t>{0x07, 0xAA, 0xBB});
    std::array<std::uint8_t, 2> buf{};
    // The leading zero uses up one of the two bytes, and the count returned is what was stored,
    // not the full length of four.
    EXPECT_EQ(queue.pop(buf), 2u);
    EXPECT_EQ(buf, (std::array<std::uint8_t, 2>{0x00, 0x07}));
}

TEST(InputReportQueue, DropsTheOldestWhenFull)
{
    InputReportQueue queue(false);
    ASSERT_EQ(queue.capacity(), 32);
    for (std::uint8_t i = 0; i < 40; ++i)
        queue.push(std::vector{i});
    std::vector<std::uint8_t> expected;
    // Forty pushes into 32 places push out the first eight, 0 to 7.
    for (std::uint8_t i = 8; i < 40; ++i)
        expected.push_back(i);
    EXPECT_EQ(popAll(queue), expected);
}

TEST(InputReportQueue, ShrinkingKeepsTheNewest)
{
    InputReportQueue queue(false);
    for (std::uint8_t i = 0; i < 5; ++i)
        queue.push(std::vector{i});
    ASSERT_TRUE(queue.setCapacity(2));
    EXPECT_EQ(popAll(queue), (std::vector<std::uint8_t>{3, 4}));
}

TEST(InputReportQueue, CapacityIsOneToFiveHundredTwelve)
{
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {512, true}, {513, false}};
    for (const auto& [reports, accepted] : cases) {
        SCOPED_TRACE(reports);
        InputReportQueue queue(false);
        EXPECT_EQ(queue.setCapacity(reports), accepted);
        // A refused capacity leaves the default of 32 in force.
        EXPECT_EQ(queue.capacity(), accepted ? reports : 32);
    }
}

} // namespace
} // namespace pelmora
