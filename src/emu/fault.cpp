// SPDX-License-Identifier: MIT
#include "emu/fault.h"

#include "emu/name_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pelmora::emu {

namespace {

// Works out from a list of timed faults what is wrong with a device at a given moment. Unplugs and
// replugs are sorted into a sequence of events by plugEvents, and activeFaults and plugIns draw
// the device's presence and its returns from that sequence; the other kinds are tested one by one
// against their time span. Nothing is remembered between calls.
constexpr std::array<Named<FaultKind>, kFaultKindCount> kNames{{
    {"silent", FaultKind::Silent},
    {"late", FaultKind::Late},
    {"short", FaultKind::Short},
    {"mismatch", FaultKind::Mismatch},
    {"unplug", FaultKind::Unplug},
    {"replug", FaultKind::Replug},
    {"denied", FaultKind::Denied},
}};

bool isPlugEvent(const Fault& fault)
{
    return fault.kind == FaultKind::Unplug || fault.kind == FaultKind::Replug;
}

// The unplugs and replugs that happened by nowMs, in time order (given order
// among equal times).
std::vector<Fault> plugEvents(std::span<const Fault> faults, double nowMs)
{
    std::vector<Fault> events;
    for (const auto& fault : faults)
        if (isPlugEvent(fault) && fault.fromMs <= nowMs)
            events.push_back(fault);
    std::ranges::stable_sort(events, {}, &Fault::fromMs);
    return events;
}

} // namespace

ActiveFaults activeFaults(std::span<const Fault> faults, double nowMs)
{
    ActiveFaults active;
    // The span is half-open: from 1000 until 2000, a fault applies at 1000 and no longer at 2000.
    for (const auto& fault : faults)
        if (!isPlugEvent(fault) && fault.fromMs <= nowMs && nowMs < fault.untilMs)
            active.set(static_cast<std::size_t>(fault.kind));
    // An unplug's untilMs is not looked at; only a later replug ends it.
    const std::vector<Fault> plugs = plugEvents(faults, nowMs);
    if (!plugs.empty() && plugs.back().kind == FaultKind::Unplug)
        active.set(static_cast<std::size_t>(FaultKind::Unplug));
    return active;
}

std::size_t plugIns(std::span<const Fault> faults, double nowMs)
{
    std::size_t count = 0;
    // Starting as plugged in keeps a replug without an unplug from counting. Unplug, replug,
    // replug gives 1, as the second replug finds the device present.
    bool plugged = true;
    for (const Fault& event : plugEvents(faults, nowMs)) {
        if (event.kind == FaultKind::Replug && !plugged)
            ++count;
        plugged = event.kind == FaultKind::Replug;
    }
    return count;
}

std::optional<FaultKind> faultKindNamed(std::string_view name)
{
    return valueNamed<FaultKind>(kNames, name);
}

} // namespace pelmora::emu
