// SPDX-License-Identifier: MIT
#include "base/text_format.h"
#include "link/records.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks how reply bytes become values and text, using literal bytes and no device.
TEST(Records, AnalogValuesAreBigEndianPairsFromByteTwo)
{
    Report reply{};
    reply[1] = kCmdReadAD;
    for (std::size_t i = 0; i < kADValueCount; ++i) {
        // Value i gets high byte i + 1 and low byte 0xF0 + i, so a swapped pair or a wrong offset
        // shows: value 9 is 0x0A, 0xF9 and reads 0x0AF9.
        reply[2 + 2 * i] = static_cast<std::uint8_t>(i + 1);
        reply[3 + 2 * i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    const ADRecord record = decodeADRecord(reply);
    EXPECT_EQ(record[0], 0x01F0);
    EXPECT_EQ(record[9], 0x0AF9);
    EXPECT_EQ(record[10], 0x0BFA);
}

TEST(Records, SerialTextEndsAtTheFirstZeroOrAfterEightBytes)
{
    // The nines after the zero must not come through.
    EXPECT_EQ(serialTextOf({'R', 'X', '1', 0, '9', '9', '9', '9'}), "RX1");
    EXPECT_EQ(serialTextOf({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}), "ABCDEFGH");
    EXPECT_EQ(serialTextOf({0, 'X', 0, 0, 0, 0, 0, 0}), "");
}

TEST(Records, TraceAndWireFormats)
{
    const std::uint8_t bytes[] = {0x00, 0x0a, 0xff};
    // traceBytes() leaves a space after the last byte, spacedHex() only between bytes.
    EXPECT_EQ(traceBytes(bytes), "00 0a ff ");
    EXPECT_EQ(spacedHex(bytes), "00 0a ff");
    EXPECT_EQ(strprintf("%s: numRead: %ld inputReport[0]: %d", "ReadRows", 16L, 1),
              "ReadRows: numRead: 16 inputReport[0]: 1");
}

} // namespace
} // namespace pelmora
