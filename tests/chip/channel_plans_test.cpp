// SPDX-License-Identifier: MIT
#include "chip/channel_plans.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pelmora {
// Names a hit in failure messages.
void PrintTo(const ChannelHit& hit, std::ostream* out)
{
    *out << planWord(hit.planId) << "/" << hit.index;
}
} // namespace pelmora

namespace pelmora::test {
namespace {

// One code and band as read back, with separate expectations for the two boards, because their
// rules can disagree on the same pair.
struct Detection {
    std::string name;
    std::uint8_t code;
    std::uint8_t band;
    std::optional<ChannelHit> rx;
    std::optional<ChannelHit> tx;
};

class PlanDetection : public ::testing::TestWithParam<Detection> {};

// Shared codes: the search order decides, and only the receiver looks at
// the band, on the 540 MHz plan.
TEST_P(PlanDetection, FindsTheFirstMatchingChannelInSearchOrder)
{
    const Detection& d = GetParam();
    EXPECT_EQ(findChannel(kRxDetectRule, d.code, d.band), d.rx);
    EXPECT_EQ(findChannel(kTxDetectRule, d.code, d.band), d.tx);
}

// Shortens the table below; index counts from zero within the plan's own channels.
constexpr ChannelHit hit(PlanId plan, int index)
{
    return {plan, index};
}

// Codes 1 to 15 are all on the 500 MHz plan too, but 3 and 7 are found on WiGig, and 2 and 4 on
// 11aj, because those plans are searched earlier. Code 1 is also channel 8 of the 540 MHz plan,
// which has band 5: with band 5 both boards find it there, with band 0 the receiver passes on to
// the 500 MHz plan and the transmitter does not.
INSTANTIATE_TEST_SUITE_P(
    Codes, PlanDetection,
    ::testing::Values(Detection{"wigig19band2", 19, 2, hit(PlanId::WiGig, 0), hit(PlanId::WiGig, 0)},
                      Detection{"wigig31", 31, 0, hit(PlanId::WiGig, 1), hit(PlanId::WiGig, 1)},
                      Detection{"wigig3", 3, 6, hit(PlanId::WiGig, 2), hit(PlanId::WiGig, 2)},
                      Detection{"wigig7", 7, 1, hit(PlanId::WiGig, 3), hit(PlanId::WiGig, 3)},
                      Detection{"aj16", 16, 3, hit(PlanId::Ieee11aj, 0), hit(PlanId::Ieee11aj, 0)},
                      Detection{"aj0", 0, 0, hit(PlanId::Ieee11aj, 1), hit(PlanId::Ieee11aj, 1)},
                      Detection{"aj2", 2, 5, hit(PlanId::Ieee11aj, 2), hit(PlanId::Ieee11aj, 2)},
                      Detection{"aj4", 4, 7, hit(PlanId::Ieee11aj, 3), hit(PlanId::Ieee11aj, 3)},
                      Detection{"p540code21band1", 21, 1, hit(PlanId::Mhz540, 0), hit(PlanId::Mhz540, 0)},
                      Detection{"p540code20band1", 20, 1, hit(PlanId::Mhz540, 1), hit(PlanId::Mhz540, 1)},
                      Detection{"p540code18band2", 18, 2, hit(PlanId::Mhz540, 3), hit(PlanId::Mhz540, 3)},
                      Detection{"p540code17band3", 17, 3, hit(PlanId::Mhz540, 4), hit(PlanId::Mhz540, 4)},
                      Detection{"p540code1band5", 1, 5, hit(PlanId::Mhz540, 8), hit(PlanId::Mhz540, 8)},
                      Detection{"p540code5band7", 5, 7, hit(PlanId::Mhz540, 12), hit(PlanId::Mhz540, 12)},
                      Detection{"p540code6band7", 6, 7, hit(PlanId::Mhz540, 13), hit(PlanId::Mhz540, 13)},
                      Detection{"code1band0", 1, 0, hit(PlanId::Mhz500, 0), hit(PlanId::Mhz540, 8)},
                      Detection{"code5band2", 5, 2, hit(PlanId::Mhz500, 4), hit(PlanId::Mhz540, 12)},
                      Detection{"code6band0", 6, 0, hit(PlanId::Mhz500, 5), hit(PlanId::Mhz540, 13)},
                      Detection{"code8", 8, 3, hit(PlanId::Mhz500, 7), hit(PlanId::Mhz500, 7)},
                      Detection{"code12", 12, 0, hit(PlanId::Mhz500, 11), hit(PlanId::Mhz500, 11)},
                      Detection{"code15", 15, 7, hit(PlanId::Mhz500, 14), hit(PlanId::Mhz500, 14)},
                      Detection{"code17band0", 17, 0, std::nullopt, hit(PlanId::Mhz540, 4)},
                      Detection{"code21band2", 21, 2, std::nullopt, hit(PlanId::Mhz540, 0)},
                      Detection{"code22", 22, 0, std::nullopt, std::nullopt},
                      Detection{"code25", 25, 4, std::nullopt, std::nullopt},
                      Detection{"code30", 30, 7, std::nullopt, std::nullopt}),
    CaseName{});

// Checks the 500 MHz plan against the rule it follows, and the others by size or a sample label.
TEST(ChannelPlans, LabelsCodesAndBandsOfTheGeneratedPlans)
{
    const ChannelPlan& p500 = planTable(PlanId::Mhz500);
    ASSERT_EQ(p500.channels.size(), 15U);
    for (std::size_t i = 0; i < p500.channels.size(); ++i) {
        // Two neighbouring channels share a band: i = 7 has code 8, band 3 and the label "60.5
        // GHz". A plan whose channels are reordered or renumbered fails here, and the indexes
        // expected by the detection cases above would shift as well.
        EXPECT_EQ(p500.channels[i].code, i + 1);
        EXPECT_EQ(p500.channels[i].band, i / 2);
        char label[16];
        // Steps of 0.5 are exact in binary, so the one decimal involves no rounding. The longest
        // label, "64.0 GHz", fits the buffer with room to spare.
        std::snprintf(label, sizeof label, "%.1f GHz", 57.0 + 0.5 * static_cast<double>(i));
        EXPECT_STREQ(p500.channels[i].label, label);
    }
    EXPECT_EQ(planTable(PlanId::Mhz540).channels.size(), 15U);
    // Index 8 is the channel that code 1 leads to in the detection cases, which ties those indexes
    // to a frequency.
    EXPECT_STREQ(planTable(PlanId::Mhz540).channels[8].label, "61.56 GHz");
    EXPECT_EQ(planTable(PlanId::Ieee11aj).channels.size(), 4U);
}

TEST(ChannelPlans, NamesWordsAndNumbersOfThePlans)
{
    EXPECT_STREQ(planTable(PlanId::WiGig).name, "IEEE 802.11ad WiGig");
    EXPECT_STREQ(planTable(PlanId::Mhz500).name, "500 MHz (Ext Ref 285.714 MHz)");
    // Either form, the word or the number written as text, must lead back to the same plan, so no
    // two plans may share a word or a number.
    for (const ChannelPlan& plan : channelPlans()) {
        EXPECT_EQ(planIdOfWord(planWord(plan.id)), plan.id) << plan.name;
        EXPECT_EQ(planIdOfWord(std::to_string(planNumber(plan.id))), plan.id) << plan.name;
    }
    EXPECT_EQ(planNumber(PlanId::WiGig), 1280);
    EXPECT_EQ(planNumber(PlanId::Mhz500), 1283);
    EXPECT_EQ(planIdOfWord("WiGig"), PlanId::WiGig);
    // 1284 is one past the number of the 500 MHz plan. Like 0 below it is a well-formed number
    // that belongs to no plan, so it gives nullopt and not the nearest plan or the one at that
    // position.
    EXPECT_EQ(planIdOfWord("1284"), std::nullopt);
    EXPECT_EQ(planIdOfWord("0"), std::nullopt);
}

} // namespace
} // namespace pelmora::test
