// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelmora {

// One channel of a plan: its label, synthesizer frequency code and band.
struct Channel {
    const char* label;
    std::uint8_t code;
    std::uint8_t band;
};

// The four channel plans, in the order a read-back frequency is searched in.
enum class PlanId { WiGig, Ieee11aj, Mhz540, Mhz500 };
inline constexpr std::size_t kPlanCount = 4;

struct ChannelPlan {
    PlanId id;
    const char* name;
    std::span<const Channel> channels;
};

// The four plans in PlanId order.
[[nodiscard]] std::span<const ChannelPlan, kPlanCount> channelPlans();

[[nodiscard]] const ChannelPlan& planTable(PlanId planId);

// A plan by the word scripts name it with: wigig, 11aj, 540 or 500 (any
// case), or its number 1280 .. 1283; nothing for anything else.
[[nodiscard]] std::optional<PlanId> planIdOfWord(std::string_view word);
// "wigig", "11aj", "540" or "500".
[[nodiscard]] const char* planWord(PlanId planId);
// The number scripts and catalogs know a plan by, 1280 .. 1283.
[[nodiscard]] int planNumber(PlanId planId);

// How a panel finds the plan of a read-back frequency.
struct DetectRule {
    std::array<bool, kPlanCount> matchBand; // per plan: the band must match too
    bool wiGigWhenNone;                     // no hit: show the WiGig plan, or leave all as it is
};

inline constexpr DetectRule kRxDetectRule{{false, false, true, false}, true};
inline constexpr DetectRule kTxDetectRule{{false, false, false, false}, false};

struct ChannelHit {
    PlanId planId;
    int index;

    bool operator==(const ChannelHit&) const = default;
};

// The first channel, plans in search order, with this code (and band where
// the rule says so).
[[nodiscard]] std::optional<ChannelHit> findChannel(const DetectRule& rule, std::uint8_t code,
                                                    std::uint8_t band);

// A channel's frequency in MHz, as its label gives it: 60480 for "60.48 GHz".
[[nodiscard]] int channelMegahertz(const Channel& channel);

// The first channel, plans in radio order, at this frequency. A frequency
// in several plans has the same code and band in each.
[[nodiscard]] std::optional<ChannelHit> findFrequency(int megahertz);

} // namespace pelmora
