// SPDX-License-Identifier: MIT
// The error queue and the IEEE 488.2 status registers.
#include "scpi_bench.h"

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

TEST(ScpiStatus, ErrorsQueueOldestFirstAndSetTheirEventBits)
{
    ScpiBench s;
    EXPECT_EQ(s.query("*ESR?;*STB?"), "0;0");
    s.send("NOPE;RX:FIELD ifAtten,99");
    EXPECT_EQ(s.query("*STB?"), "4"); // an error is queued
    EXPECT_EQ(s.query("SYST:ERR:COUN?"), "2");
    EXPECT_EQ(s.query("SYSTem:ERRor?"), "-113,\"Undefined header;NOPE\"");
    EXPECT_EQ(s.query("SYST:ERR:NEXT?"), "-222,\"Data out of range;ifAtten is 0 to 15\"");
    EXPECT_EQ(s.query("SYST:ERR?"), "0,\"No error\"");
    // Command error (bit 5) and execution error (bit 4); reading clears the register.
    EXPECT_EQ(s.query("*ESR?"), "48");
    EXPECT_EQ(s.query("*ESR?"), "0");

    s.send("*ESE 32;BAD");
    EXPECT_EQ(s.query("*STB?"), std::to_string(4 + 32));
    s.send("*CLS");
    EXPECT_EQ(s.query("*STB?;*ESR?;*ESE?"), "0;0;32");
    s.send("*OPC");
    EXPECT_EQ(s.query("*ESR?"), "1");
}

TEST(ScpiStatus, AFullQueueKeepsTheOldestAndEndsInQueueOverflow)
{
    ScpiBench s;
    std::string message;
    for (int i = 0; i < 20; ++i)
        message += "BAD" + std::to_string(i) + ";";
    s.send(message);
    EXPECT_EQ(s.query("SYST:ERR:COUN?"), "16");
    EXPECT_EQ(s.query("SYST:ERR?"), "-113,\"Undefined header;BAD0\"");
    std::string last;
    for (int i = 0; i < 15; ++i)
        last = s.query("SYST:ERR?");
    EXPECT_EQ(last, "-350,\"Queue overflow\"");
}

// A header without a colon goes on from the path of the one before it (a
// common command leaves the path alone); where that names nothing, from the root.
TEST(ScpiStatus, RelativeHeadersGoOnFromThePathBefore)
{
    ScpiBench s;
    EXPECT_EQ(s.query("RX:STAT:BAND?;*OPC?;LOCK?;:RX:PRES?;TX:PRES?;STAT:BAND?"), "0;1;1;1;1;0");
    // RX:STAT:STAT:LOCK? names nothing; its parent RX:STAT:LOCK? does.
    EXPECT_EQ(s.query("RX:STAT:BAND?;STAT:LOCK?"), "0;1");
    EXPECT_EQ(s.query("SYST:ERR:COUN?;NEXT?"), "0;0,\"No error\"");
    EXPECT_EQ(s.errors(), "0,\"No error\"");
}

// Thousands of commands in one message run one after another without
// deepening the stack, and answer in one line.
TEST(ScpiStatus, LongMessagesAnswerInOneLine)
{
    ScpiBench s;
    std::string message;
    for (int i = 0; i < 5000; ++i)
        message += "*OPC?;";
    const std::vector<std::string> lines = s.send(message);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].size(), 5000U * 2 - 1);
}

// *RST puts each board on its normal-operation rows with automatic band on,
// committed as a panel does, and saves nothing.
TEST(ScpiStatus, ResetCommitsTheNormalOperationRows)
{
    ScpiBench s;
    s.send("RX:FIELD ifAtten,3;:TX:BAND:AUTO 0");
    (void)s.bench.takeWrites();
    s.send("*RST");
    const auto writes = s.bench.takeWrites();
    ASSERT_EQ(writes.size(), 4U);
    for (const auto& report : writes)
        EXPECT_EQ(report[1], 2); // actions only: no read, no save (code 3)
    EXPECT_EQ(s.query("RX:FIELD? ifAtten;:TX:BAND:AUTO?;:RX:ROWS?"),
              "0;1;0,0,0,3,158,15,199,144,224,0,240,1,95,128,117,0");
}

} // namespace
} // namespace pelmora::test
