// SPDX-License-Identifier: MIT
#include "remote/access_policy.h"

#include <gtest/gtest.h>

namespace pelmora::remote {
namespace {

TEST(ListenAddressTest, DefaultsToLoopbackOnTheInstrumentPort)
{
    struct Case {
        const char* text;
        const char* shown; // nullptr: refused
    };
    for (const auto& [text, shown] :
         {Case{"", "127.0.0.1:5025"}, Case{"0.0.0.0:6000", "0.0.0.0:6000"},
          Case{"192.168.1.5", "192.168.1.5:5025"}, Case{":5026", "127.0.0.1:5026"},
          Case{"[::1]:5025", "[::1]:5025"}, Case{"[::]", "[::]:5025"}, Case{"localhost:5025", nullptr},
          Case{"::1", nullptr}, Case{"1.2.3.4:0", "1.2.3.4:0"}, Case{"1.2.3.4:70000", nullptr},
          Case{"1.2.3.4:", nullptr}, Case{"[::1", nullptr}}) {
        const auto address = parseListenAddress(text);
        if (shown == nullptr) {
            EXPECT_FALSE(address.value) << text;
            // A refusal has to come with a reason.
            EXPECT_FALSE(address.error.empty()) << text;
        } else {
            ASSERT_TRUE(address.value) << text << ": " << address.error;
            EXPECT_EQ(address.value->text(), shown);
        }
    }
    EXPECT_TRUE(parseListenAddress("").value->loopback());
    EXPECT_TRUE(parseListenAddress("[::1]").value->loopback());
    EXPECT_FALSE(parseListenAddress("0.0.0.0").value->loopback());
}

TEST(AccessPolicyTest, LoopbackAlwaysOthersOnlyFromAllowedNetworksAndNeverTooMany)
{
    const AccessPolicy policy({*parseNetwork("192.168.7.0/24").value, *parseNetwork("fd00::/8").value}, 2);
    for (const char* welcome : {"127.0.0.1", "127.9.9.9", "::1", "::ffff:127.0.0.1", "192.168.7.200",
                                "::ffff:192.168.7.1", "fd12::5"})
        EXPECT_EQ(policy.refusal(welcome, 0), "") << welcome;
    for (const char* stranger : {"192.168.8.1", "10.0.0.1", "fe80::1", "::ffff:10.0.0.1", "nonsense"})
        EXPECT_NE(policy.refusal(stranger, 0), "") << stranger;
    // The limit of 2 holds for loopback as well: with two clients connected, a third is refused.
    EXPECT_NE(policy.refusal("127.0.0.1", 2), "");

    EXPECT_FALSE(parseNetwork("10.0.0.0/33").value);
    EXPECT_FALSE(parseNetwork("10.0.0.0/").value);
    EXPECT_FALSE(parseNetwork("ten/8").value);
    // A prefix of length 0 compares no bits, so every IPv4 address matches.
    EXPECT_EQ(AccessPolicy({*parseNetwork("0.0.0.0/0").value}).refusal("8.8.8.8", 0), "");
}

} // namespace
} // namespace pelmora::remote
