// SPDX-License-Identifier: MIT
#pragma once

#include <bitset>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace pelmora::emu {

// Misbehaviours a virtual board can be given, each from a point in time on.
enum class FaultKind {
    Silent,   // writes succeed, no reply ever comes
    Late,     // replies come after the host's read bound
    Short,    // replies are cut to 16 bytes
    Mismatch, // replies carry a command code no request uses
    Unplug,   // the device is gone from the bus: not listed, every handle fails
    Replug,   // an unplugged device is back: listed anew, its firmware restarted
    Denied,   // the user may not open the device (no udev rule)
};
inline constexpr std::size_t kFaultKindCount = 7;

struct Fault {
    FaultKind kind = FaultKind::Silent;
    double fromMs = 0;                                        // clock time from which it applies
    double untilMs = std::numeric_limits<double>::infinity(); // and from which it no longer does
};

struct BoardFault {
    std::size_t board = 0; // position in the board list
    Fault fault;
};

// Bit i set: FaultKind i applies. Unplug and Replug undo each other: the
// later of them decides, and only Unplug is ever set.
using ActiveFaults = std::bitset<kFaultKindCount>;

[[nodiscard]] ActiveFaults activeFaults(std::span<const Fault> faults, double nowMs);
// How often the device was plugged back in by nowMs (a replug while it was
// unplugged); handles opened before the last time are dead.
[[nodiscard]] std::size_t plugIns(std::span<const Fault> faults, double nowMs);
[[nodiscard]] inline bool has(const ActiveFaults& active, FaultKind kind)
{
    return active.test(static_cast<std::size_t>(kind));
}

[[nodiscard]] std::optional<FaultKind> faultKindNamed(std::string_view name);

} // namespace pelmora::emu
