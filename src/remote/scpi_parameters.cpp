// SPDX-License-Identifier: MIT
// Parameters several commands take alike.
#include "kit_settings.h"
#include "scpi_command.h"
#include "scpi_text.h"

namespace pelmora::remote {

// Checks the number of parameters and turns them into a channel of the plans. Both channel helpers
// call expectParameters before they index the parameters, then return either a channel with no
// fault or a null channel with the fault to report. Callers must therefore look at the fault
// before they follow the pointer.
std::optional<Outcome> expectParameters(const Call& call, std::size_t least, std::size_t most)
{
    if (call.parameters.size() < least)
        return Outcome::fail(ScpiError::MissingParameter);
    if (call.parameters.size() > most)
        return Outcome::fail(ScpiError::ParameterNotAllowed);
    return std::nullopt;
}

ChannelArgument planChannelParameters(const Call& call)
{
    if (auto wrong = expectParameters(call, 2, 2))
        return {nullptr, std::move(wrong)};
    const std::optional<PlanId> planId = planIdOfWord(call.parameters[0]);
    // The checks run from left to right, so a wrong plan word is reported even when the index is
    // wrong too.
    if (!planId)
        return {nullptr, Outcome::fail(ScpiError::IllegalParameterValue, "plans: WIGIG, 11AJ, 540, 500")};
    const ChannelPlan& plan = planTable(*planId);
    const std::optional<std::uint32_t> index = parseUnsigned(call.parameters[1]);
    if (!index)
        return {nullptr, Outcome::fail(ScpiError::DataType, "the channel's index")};
    // The index counts from 0: with four channels, 3 is the last one taken and 4 is out of range.
    if (*index >= plan.channels.size())
        return {nullptr,
                Outcome::fail(ScpiError::DataOutOfRange,
                              std::string(plan.name) + ": 0 to " + std::to_string(plan.channels.size() - 1))};
    // This points at the plan's own entry, not at a copy.
    return {&plan.channels[*index], std::nullopt};
}

ChannelArgument frequencyParameter(const Call& call)
{
    if (auto wrong = expectParameters(call, 1, 1))
        return {nullptr, std::move(wrong)};
    const std::optional<double> hz = parseFrequencyHz(call.parameters[0]);
    if (!hz)
        return {nullptr, Outcome::fail(ScpiError::DataType, "a frequency (60.48GHZ or 60480000000)")};
    // Text that is no frequency was a type error above; a well-formed frequency that matches no
    // channel is a range error.
    const std::optional<ChannelHit> hit = channelAtHz(*hz);
    if (!hit)
        return {nullptr,
                Outcome::fail(ScpiError::DataOutOfRange, "no channel of the plans at that frequency")};
    return {&planTable(hit->planId).channels[static_cast<std::size_t>(hit->index)], std::nullopt};
}

} // namespace pelmora::remote
