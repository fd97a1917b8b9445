// SPDX-License-Identifier: MIT
#include "hid/owner_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace pelmora {
namespace {

// Turns an OwnerLine into text and back, and checks the message shown to a program that finds the
// device in use. A line is the program's name, its PID and, if there is one, an address, separated
// by single spaces and closed by a newline. Contents that break this form parse to no owner.
TEST(OwnerLine, ReadsBackAsWritten)
{
    const OwnerLine owners[] = {
        {"pelmora", 4242, ""},
        {"pelmora-cli", 7, "127.0.0.1:5025"},
        {"pelmora", 2147483647, "[::1]:5025"},
    };
    for (const OwnerLine& owner : owners)
        EXPECT_EQ(parseOwnerLine(formatOwnerLine(owner)), owner) << formatOwnerLine(owner);
    EXPECT_EQ(formatOwnerLine(owners[1]), "pelmora-cli 7 127.0.0.1:5025\n");
    EXPECT_EQ(thisProcess("pelmora"), (OwnerLine{"pelmora", ::getpid(), ""}));
}

TEST(OwnerLine, WordsThatWouldSplitTheLineAreMended)
{
    // Tabs, spaces and newlines inside a word become underscores, so the line still splits into
    // three words. What reads back is the mended form, not the original.
    const OwnerLine odd{"my\tbench tool", 12, "host 5025\n"};
    EXPECT_EQ(formatOwnerLine(odd), "my_bench_tool 12 host_5025_\n");
    EXPECT_EQ(parseOwnerLine(formatOwnerLine(odd)), (OwnerLine{"my_bench_tool", 12, "host_5025_"}));
}

TEST(OwnerLine, ContentsThatNameNoOwnerGiveNone)
{
    const char* const texts[] = {
        "",             // a free lock
        "pelmora 4242", // cut short before its line end
        "pelmora\n",    // no PID
        "pelmora 0\n",  // no process
        "pelmora -5\n",
        "pelmora 42x\n",
        "pelmora 99999999999999999999\n",
        "pelmora  4242\n",         // an empty word
        "pelmora 4242 a:1 more\n", // a word too many
        "pel\x1bmora 4242\n",      // a control character
    };
    for (const char* text : texts)
        EXPECT_FALSE(parseOwnerLine(text)) << text;
    // Only the first line counts, so a short line written over a longer one is still read
    // correctly.
    EXPECT_EQ(parseOwnerLine("pelmora 4242\nleft over from a longer line"), (OwnerLine{"pelmora", 4242, ""}));
}

TEST(OwnerLine, ASecondProgramIsToldWhoHoldsItAndHowToReachIt)
{
    EXPECT_EQ(inUseText(OwnerLine{"pelmora", 4242, "127.0.0.1:5025"}),
              "in use by pelmora (PID 4242); reach it through its remote-control port: pelmora-cli --connect "
              "127.0.0.1:5025 COMMAND");
    // Without an address there is no port to point to, so the advice changes.
    EXPECT_EQ(inUseText(OwnerLine{"pelmora-cli", 77, ""}),
              "in use by pelmora-cli (PID 77); start it with --remote to share the kit, or close it");
    EXPECT_EQ(inUseText(std::nullopt), "in use by another program");
}

} // namespace
} // namespace pelmora
