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
    *out << hit.planId << "/" << hit.index;
}
} // namespace pelmora

namespace pelmora::test {
namespace {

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

constexpr ChannelHit hit(int plan, int index)
{
    return {plan, index};
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PlanDetection,
    ::testing::Values(Detection{"wigig19band2", 19, 2, hit(kPlanWiGig, 0), hit(kPlanWiGig, 0)},
                      Detection{"wigig31", 31, 0, hit(kPlanWiGig, 1), hit(kPlanWiGig, 1)},
                      Detection{"wigig3", 3, 6, hit(kPlanWiGig, 2), hit(kPlanWiGig, 2)},
                      Detection{"wigig7", 7, 1, hit(kPlanWiGig, 3), hit(kPlanWiGig, 3)},
                      Detection{"aj16", 16, 3, hit(kPlan11aj, 0), hit(kPlan11aj, 0)},
                      Detection{"aj0", 0, 0, hit(kPlan11aj, 1), hit(kPlan11aj, 1)},
                      Detection{"aj2", 2, 5, hit(kPlan11aj, 2), hit(kPlan11aj, 2)},
                      Detection{"aj4", 4, 7, hit(kPlan11aj, 3), hit(kPlan11aj, 3)},
                      Detection{"p540code21band1", 21, 1, hit(kPlan540MHz, 0), hit(kPlan540MHz, 0)},
                      Detection{"p540code20band1", 20, 1, hit(kPlan540MHz, 1), hit(kPlan540MHz, 1)},
                      Detection{"p540code18band2", 18, 2, hit(kPlan540MHz, 3), hit(kPlan540MHz, 3)},
                      Detection{"p540code17band3", 17, 3, hit(kPlan540MHz, 4), hit(kPlan540MHz, 4)},
                      Detection{"p540code1band5", 1, 5, hit(kPlan540MHz, 8), hit(kPlan540MHz, 8)},
                      Detection{"p540code5band7", 5, 7, hit(kPlan540MHz, 12), hit(kPlan540MHz, 12)},
                      Detection{"p540code6band7", 6, 7, hit(kPlan540MHz, 13), hit(kPlan540MHz, 13)},
                      Detection{"code1band0", 1, 0, hit(kPlan500MHz, 0), hit(kPlan540MHz, 8)},
                      Detection{"code5band2", 5, 2, hit(kPlan500MHz, 4), hit(kPlan540MHz, 12)},
                      Detection{"code6band0", 6, 0, hit(kPlan500MHz, 5), hit(kPlan540MHz, 13)},
                      Detection{"code8", 8, 3, hit(kPlan500MHz, 7), hit(kPlan500MHz, 7)},
                      Detection{"code12", 12, 0, hit(kPlan500MHz, 11), hit(kPlan500MHz, 11)},
                      Detection{"code15", 15, 7, hit(kPlan500MHz, 14), hit(kPlan500MHz, 14)},
                      Detection{"code17band0", 17, 0, std::nullopt, hit(kPlan540MHz, 4)},
                      Detection{"code21band2", 21, 2, std::nullopt, hit(kPlan540MHz, 0)},
                      Detection{"code22", 22, 0, std::nullopt, std::nullopt},
                      Detection{"code25", 25, 4, std::nullopt, std::nullopt},
                      Detection{"code30", 30, 7, std::nullopt, std::nullopt}),
    CaseName{});

TEST(ChannelPlans, LabelsCodesAndBandsOfTheGeneratedPlans)
{
    const ChannelPlan& p500 = planTable(kPlan500MHz);
    ASSERT_EQ(p500.channels.size(), 15U);
    for (std::size_t i = 0; i < p500.channels.size(); ++i) {
        EXPECT_EQ(p500.channels[i].code, i + 1);
        EXPECT_EQ(p500.channels[i].band, i / 2);
        char label[16];
        std::snprintf(label, sizeof label, "%.1f GHz", 57.0 + 0.5 * static_cast<double>(i));
        EXPECT_STREQ(p500.channels[i].label, label);
    }
    EXPECT_EQ(planTable(kPlan540MHz).channels.size(), 15U);
    EXPECT_STREQ(planTable(kPlan540MHz).channels[8].label, "61.56 GHz");
    EXPECT_EQ(planTable(kPlan11aj).channels.size(), 4U);
}

TEST(ChannelPlans, AnythingButAPlanRadioIsTheWiGigPlan)
{
    EXPECT_EQ(planTable(0).id, kPlanWiGig);
    EXPECT_EQ(planTable(1284).id, kPlanWiGig);
    EXPECT_STREQ(planTable(kPlanWiGig).name, "IEEE 802.11ad WiGig");
    EXPECT_STREQ(planTable(kPlan500MHz).name, "500 MHz (Ext Ref 285.714 MHz)");
}

} // namespace
} // namespace pelmora::test
