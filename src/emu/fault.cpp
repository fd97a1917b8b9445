#include "emu/fault.h"

#include "emu/name_table.h"

#include <array>

namespace pelmora::emu {

namespace {

constexpr std::array<Named<FaultKind>, kFaultKindCount> kNames{{
    {"silent", FaultKind::Silent},
    {"late", FaultKind::Late},
    {"short", FaultKind::Short},
    {"mismatch", FaultKind::Mismatch},
    {"unplug", FaultKind::Unplug},
}};

} // namespace

ActiveFaults activeFaults(std::span<const Fault> faults, double nowMs)
{
    ActiveFaults active;
    for (const auto& fault : faults)
        if (fault.fromMs <= nowMs)
            active.set(static_cast<std::size_t>(fault.kind));
    return active;
}

std::optional<FaultKind> faultKindNamed(std::string_view name)
{
    return valueNamed<FaultKind>(kNames, name);
}

} // namespace pelmora::emu
