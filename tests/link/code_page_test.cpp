// SPDX-License-Identifier: MIT
#include "link/code_page.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct TextCase {
    const char* name;
    std::string bytes; // as the device sent them
    std::string utf8;
    std::string shown; // escaped for a terminal
};

class DeviceText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DeviceText, BecomesUtf8AndIsShownWithoutControlCharacters)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(codePageToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(escapeControls(c.utf8), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Serials, DeviceText,
    ::testing::Values(TextCase{"ascii", "RX10231", "RX10231", "RX10231"},
                      TextCase{"latin1", "RX\xE9\xFF", "RX\xC3\xA9\xC3\xBF", "RX\xC3\xA9\xC3\xBF"},
                      // 0x80 to 0x9F are printable in Windows-1252 ...
                      TextCase{"euroAndQuotes", "\x80\x93\x9B", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\xBA",
                               "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\xBA"},
                      // ... but for five bytes, which stay C1 controls.
                      TextCase{"undefinedBytes", "\x81\x8D\x8F\x90\x9D",
                               "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},
                      TextCase{"escapeSequence", "\x1B[2J\x07", "\x1B[2J\x07", "\\x1B[2J\\x07"},
                      TextCase{"deleteAndBackslash", "a\x7F\\b", "a\x7F\\b", "a\\x7F\\\\b"},
                      TextCase{"empty", "", "", ""}),
    test::CaseName{});

} // namespace
} // namespace pelmora
