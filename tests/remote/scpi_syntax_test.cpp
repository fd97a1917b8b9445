// SPDX-License-Identifier: MIT
#include "remote/scpi_parser.h"
#include "remote/scpi_text.h"

#include <gtest/gtest.h>

namespace pelmora::remote {
namespace {

// Joins the nodes with colons and marks a query with "?". A leading colon does not show in the
// result, ":SYST:ERR?" gives "SYST:ERR?", so the tests check absolute on its own.
std::string nodesOf(const ProgramUnit& unit)
{
    std::string text;
    for (const std::string& node : unit.nodes)
        text += (text.empty() ? "" : ":") + node;
    return text + (unit.query ? "?" : "");
}

TEST(ScpiSyntax, UnitsSplitAtSemicolonsIntoHeadersAndParameters)
{
    // The parser resolves no paths: "FIELD?" after "RX:FIELD" stays a unit of one node. The blanks
    // around "*OPC?" and at the end must leave no trace.
    const auto units = parseProgramMessage(
        "RX:FIELD lnaGain,3;FIELD? lnaGain; *OPC? ;STAT:TEMP?;VOLT?;:SYST:ERR?;TX:ROWS? ");
    // Fatal, because the loop below uses the same index for expected, which has seven entries.
    ASSERT_EQ(units.size(), 7U);
    const char* expected[] = {"RX:FIELD", "FIELD?", "*OPC?", "STAT:TEMP?", "VOLT?", "SYST:ERR?", "TX:ROWS?"};
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(nodesOf(units[i]), expected[i]) << i;
        EXPECT_EQ(units[i].fault.error, ScpiError::None) << i;
    }
    EXPECT_EQ(units[0].parameters, (std::vector<std::string>{"lnaGain", "3"}));
    // Only the written colon counts: "TX:ROWS?" starts at a board's name and is still relative.
    EXPECT_TRUE(units[5].absolute);
    EXPECT_FALSE(units[6].absolute);
}

TEST(ScpiSyntax, QuotesKeepSeparatorsAndMistakesAreSyntaxErrors)
{
    // The semicolon and the comma inside the quotes split nothing, and the parameter keeps its
    // quotes; removing them is the work of unquoted().
    const auto quoted = parseProgramMessage(R"(RX:FIELD? "a;b,c")");
    ASSERT_EQ(quoted.size(), 1U);
    EXPECT_EQ(quoted[0].parameters, (std::vector<std::string>{R"("a;b,c")"}));

    // In order: a quote left open, an empty node, an empty parameter, a dash in a common command,
    // an empty unit, and a node that starts with a digit.
    for (const char* wrong : {"RX:FIELD \"open", "RX::ROWS?", "RX:FIELD a,,b", "*I-DN?", ";;", "RX:9X?"}) {
        const auto units = parseProgramMessage(wrong);
        ASSERT_FALSE(units.empty()) << wrong;
        EXPECT_EQ(units[0].fault.error, ScpiError::Syntax) << wrong;
    }
    // A blank message is no mistake: it gives no units, where ";;" gives a faulty one.
    EXPECT_TRUE(parseProgramMessage("").empty());
    EXPECT_TRUE(parseProgramMessage("   ").empty());
}

TEST(ScpiSyntax, MnemonicsMatchTheirShortOrLongFormInAnyCase)
{
    struct Case {
        const char* written;
        bool matches;
    };
    // The capitals of "FIELd" are the short form. Only FIEL and FIELD match; a length in between,
    // shorter or longer does not.
    for (const auto& [written, matches] : {Case{"FIEL", true}, Case{"field", true}, Case{"FIELD", true},
                                           Case{"fie", false}, Case{"FIELDS", false}, Case{"FIELDX", false}})
        EXPECT_EQ(matchesMnemonic(written, "FIELd"), matches) << written;
}

TEST(ScpiText, NumbersBooleansAndFrequencies)
{
    EXPECT_EQ(parseUnsigned("42"), 42U);
    EXPECT_EQ(parseUnsigned("+7"), 7U);
    EXPECT_EQ(parseUnsigned("#HFF"), 255U);
    EXPECT_EQ(parseUnsigned("#B101"), 5U);
    EXPECT_EQ(parseUnsigned("#Q17"), 15U);
    EXPECT_EQ(parseUnsigned("0x1f"), 31U);
    // 4294967296 is 2 to the power 32, one more than 32 bits hold; it must be refused and not wrap
    // to 0.
    for (const char* wrong : {"", "-1", "1.5", "#X1", "0x", "4294967296", "12abc"})
        EXPECT_FALSE(parseUnsigned(wrong)) << wrong;

    EXPECT_EQ(parseBoolean("on"), true);
    EXPECT_EQ(parseBoolean("0"), false);
    EXPECT_FALSE(parseBoolean("2"));

    EXPECT_DOUBLE_EQ(*parseFrequencyHz("60.48GHZ"), 60.48e9);
    EXPECT_DOUBLE_EQ(*parseFrequencyHz("60480 mhz"), 60.48e9);
    EXPECT_DOUBLE_EQ(*parseFrequencyHz("6.048e10"), 60.48e9);
    // "nan" and "inf" are listed because the C library's number parsing would take them.
    for (const char* wrong : {"", "GHZ", "-1GHZ", "60.48 THZ", "nan", "inf"})
        EXPECT_FALSE(parseFrequencyHz(wrong)) << wrong;
}

// A device text never breaks a response: no line ends, no bytes a client
// would decode as something else, quotes doubled.
TEST(ScpiText, StringsStayPrintableAsciiOnOneLine)
{
    EXPECT_EQ(quotedString("SN \"7\"\n\x1b\xe9\\"), R"("SN ""7""\x0A\x1B\xE9\\")");
    EXPECT_EQ(unquoted(R"("a ""b"" c")"), "a \"b\" c");
    EXPECT_EQ(unquoted("'x'"), "x");
    // A quote inside the string counts only when doubled; the one before b stands alone.
    EXPECT_FALSE(unquoted(R"("a"b")"));
    EXPECT_FALSE(unquoted("plain"));

    // A client gets the device text back, byte for byte.
    const std::string text = "SN \"7\";\n\x1b\xe9\\x41";
    // The text ends in a backslash followed by the characters x41. The backslash is doubled on the
    // way out, so the way back must not read them as the escape for "A".
    EXPECT_EQ(responseString(quotedString(text)), text);
    // In order: an escape with one hex digit, an unknown escape, a closing quote taken up by a
    // backslash, single quotes (which unquoted() accepts), and no quotes.
    for (const char* wrong : {R"("\x4")", R"("\q")", R"("a\")", "'x'", "plain"})
        EXPECT_FALSE(responseString(wrong)) << wrong;
}

} // namespace
} // namespace pelmora::remote
