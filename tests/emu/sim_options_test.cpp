// SPDX-License-Identifier: MIT
#include "emu/sim_options.h"

#include <gtest/gtest.h>

namespace pelmora::emu {
namespace {

using enum BoardKind;

// Checks the parsers of two command-line options. One turns a comma-separated list into board
// kinds; the other turns BOARD:KIND[@SECONDS] into a board index and a fault with its start in
// milliseconds. The fault parser is given the simulated boards, because it resolves names and
// indexes against them. Failures come back as an error text without a value.
TEST(ParseSimulateList, ReadsKindsInOrderWithRxTxByDefault)
{
    EXPECT_EQ(parseSimulateList("").value, (std::vector{Receiver, Transmitter}));
    EXPECT_EQ(parseSimulateList("tx,other,rx,unknown").value,
              (std::vector{Transmitter, Other, Receiver, Unknown}));
}

TEST(ParseSimulateList, NamesTheBadKind)
{
    EXPECT_EQ(parseSimulateList("rx,foo").error,
              "unknown board kind 'foo' in --simulate (expected rx, tx, other or unknown)");
    // Empty items, a trailing comma, capitals and leading spaces are refused; nothing is trimmed
    // or folded.
    for (const char* list : {"rx,,tx", "rx,", "RX", " rx"})
        EXPECT_FALSE(parseSimulateList(list).value) << list;
}

TEST(ParseSimFault, ResolvesBoardKindAndStart)
{
    // Two receivers show that rx picks the first of them, index 2, while the second is reached by
    // its number, 3.
    const std::vector boards{Other, Transmitter, Receiver, Receiver};
    struct Case {
        const char* text;
        std::size_t board;
        FaultKind kind;
        double fromMs;
    };
    // Seconds become milliseconds, so @2.5 gives 2500, and a missing start means 0.
    const Case cases[] = {
        {"rx:late", 2, FaultKind::Late, 0},
        {"tx:unplug@2.5", 1, FaultKind::Unplug, 2500},
        {"0:silent@0", 0, FaultKind::Silent, 0},
        {"3:short@10", 3, FaultKind::Short, 10000},
        {"rx:mismatch@.25", 2, FaultKind::Mismatch, 250},
        {"rx:replug@7", 2, FaultKind::Replug, 7000},
    };
    for (const auto& c : cases) {
        const auto parsed = parseSimFault(c.text, boards);
        ASSERT_TRUE(parsed.value) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.value->board, c.board) << c.text;
        EXPECT_EQ(parsed.value->fault.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(parsed.value->fault.fromMs, c.fromMs) << c.text;
    }
}

TEST(ParseSimFault, ExplainsBadInput)
{
    // With two boards the valid indexes are 0 and 1, which makes 2 the first one out of range.
    const std::vector boards{Receiver, Other};
    struct Case {
        const char* text;
        const char* says;
    };
    // An Other board is present, yet its kind is not accepted as a name here. A sign, an exponent
    // or a second decimal point spoils the start time.
    const Case cases[] = {
        {"rx", "is not BOARD:KIND[@SECONDS]"},
        {"tx:late", "no tx board is simulated"},
        {"2:late", "board 2 in --sim-fault is out of range"},
        {"other:late", "unknown board 'other'"},
        {"rx:loud", "unknown fault 'loud'"},
        {"rx:late@-1", "bad start time '-1'"},
        {"rx:late@1e3", "bad start time '1e3'"},
        {"rx:late@", "bad start time ''"},
        {"rx:late@1.2.3", "bad start time '1.2.3'"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseSimFault(c.text, boards);
        EXPECT_FALSE(parsed.value) << c.text;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.text << ": " << parsed.error;
    }
}

} // namespace
} // namespace pelmora::emu
