// SPDX-License-Identifier: MIT
#include "channel_plans.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace pelmora {
namespace {

// Holds four fixed channel tables and finds entries in them by plan word, plan number, synthesizer
// code or frequency. The tables are tied together by position: a PlanId used as an index picks
// both the plan and its script name. Both searches walk the plans in PlanId order and stop at the
// first hit, so that order decides the answer when plans share a channel. A hit gives the plan and
// an index into its channels.
constexpr Channel kWiGig[] = {
    {"58.32 GHz", 19, 2},
    {"60.48 GHz", 31, 4},
    {"62.64 GHz", 3, 6},
    {"64.80 GHz", 7, 7},
};

constexpr Channel k11aj[] = {
    {"59.94 GHz", 16, 3},
    {"61.02 GHz", 0, 4},
    {"62.10 GHz", 2, 5},
    {"63.18 GHz", 4, 6},
};

// Repeats the WiGig and 802.11aj frequencies with the same code and band, so a search reports
// those under the earlier plans: 60.48 GHz is found as WiGig index 1, not as index 6 here.
constexpr Channel k540MHz[] = {
    {"57.24 GHz", 21, 1}, {"57.78 GHz", 20, 1}, {"58.32 GHz", 19, 2}, {"58.86 GHz", 18, 2},
    {"59.40 GHz", 17, 3}, {"59.94 GHz", 16, 3}, {"60.48 GHz", 31, 4}, {"61.02 GHz", 0, 4},
    {"61.56 GHz", 1, 5},  {"62.10 GHz", 2, 5},  {"62.64 GHz", 3, 6},  {"63.18 GHz", 4, 6},
    {"63.72 GHz", 5, 7},  {"64.26 GHz", 6, 7},  {"64.80 GHz", 7, 7},
};

// Channel i: code i + 1, band i / 2.
constexpr Channel k500MHz[] = {
    {"57.0 GHz", 1, 0},  {"57.5 GHz", 2, 0},  {"58.0 GHz", 3, 1},  {"58.5 GHz", 4, 1},  {"59.0 GHz", 5, 2},
    {"59.5 GHz", 6, 2},  {"60.0 GHz", 7, 3},  {"60.5 GHz", 8, 3},  {"61.0 GHz", 9, 4},  {"61.5 GHz", 10, 4},
    {"62.0 GHz", 11, 5}, {"62.5 GHz", 12, 5}, {"63.0 GHz", 13, 6}, {"63.5 GHz", 14, 6}, {"64.0 GHz", 15, 7},
};

// In PlanId order.
constexpr ChannelPlan kPlans[kPlanCount] = {
    {PlanId::WiGig, "IEEE 802.11ad WiGig", kWiGig},
    {PlanId::Ieee11aj, "IEEE 802.11aj", k11aj},
    {PlanId::Mhz540, "540 MHz", k540MHz},
    {PlanId::Mhz500, "500 MHz (Ext Ref 285.714 MHz)", k500MHz},
};

struct PlanName {
    const char* word;
    int number;
};

// In PlanId order.
constexpr PlanName kPlanNames[kPlanCount] = {{"wigig", 1280}, {"11aj", 1281}, {"540", 1282}, {"500", 1283}};

// Relies on the enumerators counting up from 0 in the order of kPlans and kPlanNames; a new plan
// must take the same place in all three.
std::size_t indexOf(PlanId planId)
{
    return static_cast<std::size_t>(planId);
}

bool sameWord(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower needs a value that fits unsigned char, so a negative char is converted first.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<PlanId> planIdOfWord(std::string_view word)
{
    for (const ChannelPlan& plan : kPlans) {
        const PlanName& name = kPlanNames[indexOf(plan.id)];
        if (sameWord(word, name.word) || word == std::to_string(name.number))
            return plan.id;
    }
    return std::nullopt;
}

const char* planWord(PlanId planId)
{
    return kPlanNames[indexOf(planId)].word;
}

int planNumber(PlanId planId)
{
    return kPlanNames[indexOf(planId)].number;
}

std::span<const ChannelPlan, kPlanCount> channelPlans()
{
    return kPlans;
}

const ChannelPlan& planTable(PlanId planId)
{
    return kPlans[indexOf(planId)];
}

std::optional<ChannelHit> findChannel(const DetectRule& rule, std::uint8_t code, std::uint8_t band)
{
    for (std::size_t p = 0; p < kPlanCount; ++p) {
        const std::span<const Channel> channels = kPlans[p].channels;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            // With the band checked for 540 MHz, code 1 and band 0 pass over 61.56 GHz (band 5)
            // and reach 57.0 GHz in the 500 MHz plan; unchecked, code 1 gives 61.56 GHz.
            if (channels[i].code == code && (!rule.matchBand[p] || channels[i].band == band))
                return ChannelHit{kPlans[p].id, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

int channelMegahertz(const Channel& channel)
{
    const std::string_view label = channel.label;
    double gigahertz = 0;
    (void)std::from_chars(label.data(), label.data() + label.size(), gigahertz); // every label starts with it
    // 60.48 has no exact binary form, so the product may fall just under a whole number; rounding
    // avoids losing 1 MHz.
    return static_cast<int>(std::lround(gigahertz * 1000));
}

std::optional<ChannelHit> findFrequency(int megahertz)
{
    for (const ChannelPlan& plan : kPlans)
        for (std::size_t i = 0; i < plan.channels.size(); ++i)
            if (channelMegahertz(plan.channels[i]) == megahertz)
                return ChannelHit{plan.id, static_cast<int>(i)};
    return std::nullopt;
}

} // namespace pelmora
