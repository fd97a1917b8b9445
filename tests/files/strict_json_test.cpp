// SPDX-License-Identifier: MIT
#include "files/strict_json.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace pelmora::test {
namespace {

// Parses JSON with files::parseStrictJson and checks both its refusals, with their exact wording,
// and the number texts that the parsed document keeps. Containers may nest as deep as this
// constant, so five brackets are one too many.
constexpr int kDepth = 4;

TEST(StrictJson, RefusesWhatALenientParserLetsThrough)
{
    // The s suffix keeps the text behind an embedded NUL, which a plain literal would lose. In the
    // first case eight characters precede the NUL, hence column 9. The key "k" may recur in
    // different objects but not within one.
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"{\"a\": 1}\0xyz"s, "it is not JSON: a NUL byte at line 1, column 9"},
        {"{\"a\": \"b\0c\"}"s, "it is not JSON: a NUL byte at line 1, column 9"},
        {"{\"a\": 1} xyz", "it is not JSON (line 1, column 10)"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "it is not JSON (line 3, column 11)"},
        {"", "it is not JSON (line 1, column 1)"},
        {"{\"board\": \"tx\", \"board\": \"rx\"}", "the key \"board\" is given twice in one object"},
        {"{\"a\": {\"k\": 1}, \"b\": {\"k\": 1, \"k\": 2}}", "the key \"k\" is given twice in one object"},
        {"[[[[[1]]]]]", "it nests deeper than 4 levels"},
        {std::string(20'000'000, '['), "it nests deeper than 4 levels"},
    };
    for (const auto& refused : cases) {
        // Cut to 40 characters, since one case is twenty million brackets long.
        SCOPED_TRACE(refused.text.substr(0, 40));
        const Result<files::JsonDocument> parsed = files::parseStrictJson(refused.text, kDepth);
        EXPECT_FALSE(parsed.value);
        EXPECT_EQ(parsed.error, refused.problem);
    }
}

TEST(StrictJson, KeepsNumbersAsWrittenWhereTheParserWouldRewordThem)
{
    const Result<files::JsonDocument> parsed = files::parseStrictJson(
        R"({"a": [1, -0, 3.0], "b/c": {"d": 1e29, "e": 100000000000000000000000}, "f": -7})", kDepth);
    ASSERT_TRUE(parsed.value) << parsed.error;
    const files::JsonDocument& document = *parsed.value;
    EXPECT_TRUE(document.value["a"][1].is_number_unsigned()) << "-0 is 0";
    EXPECT_EQ(document.writtenAs("/a/1"), "0");
    EXPECT_EQ(document.writtenAs("/a/2"), "3.0");
    // Paths are JSON Pointers, where ~1 stands for a slash within a key, so this reaches "d" under
    // "b/c".
    EXPECT_EQ(document.writtenAs("/b~1c/d"), "1e29");
    // Too large for a 64-bit integer, yet its digits are kept.
    EXPECT_EQ(document.writtenAs("/b~1c/e"), "100000000000000000000000");
    EXPECT_EQ(document.writtenAs("/f"), "-7");
    EXPECT_EQ(document.writtenAs("/g"), "null");
    EXPECT_EQ(document.value["b/c"]["d"].get<double>(), 1e29);
}

} // namespace
} // namespace pelmora::test
