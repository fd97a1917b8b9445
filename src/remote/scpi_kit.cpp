// SPDX-License-Identifier: MIT
// KIT: both boards together.
#include "kit_settings.h"
#include "scpi_command.h"
#include "scpi_text.h"

#include <array>

namespace pelmora::remote {

namespace {

constexpr std::array kBoards{eCT_RX, eCT_TX};

std::optional<Outcome> bothPresent(const Call& call)
{
    for (const ChipType chip : kBoards)
        if (!call.kit.present(chip))
            return Outcome::fail(ScpiError::HardwareMissing,
                                 chip == eCT_RX ? "no receiver controller" : "no transmitter controller");
    return std::nullopt;
}

// Both boards on the channel, receiver first, as Sync puts them there.
void putOnChannel(Call& call, const Channel& channel)
{
    if (const auto missing = bothPresent(call))
        return call.finish(*missing);
    for (const ChipType chip : kBoards) {
        const Result<ChipSettings> settings = readSettings(call.kit, chip);
        if (!settings.value)
            return call.finish(Outcome::fail(ScpiError::Hardware, settings.error));
        if (Result<Done> sent = call.kit.commit(chip, withChannel(chip, *settings.value, channel));
            !sent.value)
            return call.finish(Outcome::fail(ScpiError::Hardware, std::move(sent.error)));
    }
    call.finish(Outcome::done());
}

// CHANnel and FREQuency: the channel from the parameters, on both boards.
template <ChannelArgument (*Parameters)(const Call&)> void setChannel(Call& call)
{
    ChannelArgument argument = Parameters(call);
    if (argument.fault)
        return call.finish(std::move(*argument.fault));
    putOnChannel(call, *argument.channel);
}

// Waits for the lock check on the receiver's channel: 1 when both boards
// locked, else 0, and the verdict as the main window words it.
void checkLock(Call& call)
{
    if (!call.kit.present(eCT_RX) && !call.kit.present(eCT_TX))
        return call.finish(Outcome::fail(ScpiError::HardwareMissing, "no controller"));
    std::string label = "the transmitter's channel";
    const ChipType reference = call.kit.present(eCT_RX) ? eCT_RX : eCT_TX;
    const Result<ChipSettings> settings = readSettings(call.kit, reference);
    if (!settings.value)
        return call.finish(Outcome::fail(ScpiError::Hardware, settings.error));
    if (const std::optional<ChannelHit> hit = channelOf(reference, settings.value->rows))
        label = planTable(hit->planId).channels[static_cast<std::size_t>(hit->index)].label;
    else
        label = reference == eCT_RX ? "the receiver's channel" : label;
    call.kit.watchLock(label, [finish = call.finish](const LockVerdict& verdict) {
        finish(Outcome::answer(std::string(verdict.locked ? "1" : "0") + "," + quotedString(verdict.text)));
    });
}

constexpr std::array kKit{
    ScpiCommand{"KIT:CHANnel", false, setChannel<planChannelParameters>, "WIGIG|11AJ|540|500,<index>"},
    ScpiCommand{"KIT:FREQuency", false, setChannel<frequencyParameter>, "<hertz>|<number>GHZ"},
    ScpiCommand{"KIT:LOCK", true, checkLock, {}},
};

} // namespace

std::span<const ScpiCommand> kitCommands()
{
    return kKit;
}

} // namespace pelmora::remote
