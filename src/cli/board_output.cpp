// SPDX-License-Identifier: MIT
#include "board_output.h"

#include "base/text_format.h"
#include "chip/analog_readout.h"
#include "link/code_page.h"

namespace pelmora::cli {

// The printed lines carry the prefixes "HW" and "FW" to tell the texts apart; the JSON has the
// bare values, since its keys already do that.
CommandOutput identityOutput(const remote::BoardIdentity& identity)
{
    // Device texts may hold control characters: escaped for a terminal, kept in JSON.
    return {{escapeControls(identity.serial), "HW " + identity.hardware, "FW " + identity.firmware},
            {{"serial", identity.serial}, {"hardware", identity.hardware}, {"firmware", identity.firmware}}};
}

CommandOutput rowsOutput(const RowImage& rows)
{
    // The JSON member is made from the image itself, not from its hex text. The defaults command
    // uses the same key, "rows", for a hex string.
    return {{spacedHex(rows)}, {{"rows", rows}}};
}

CommandOutput dirtyOutput(bool dirty)
{
    return {{dirty ? "dirty" : "clean"}, {{"dirty", dirty}}};
}

CommandOutput autoBandOutput(std::uint16_t flag, bool set)
{
    // After a set the list of lines is empty, but scripts still get the flag, under the same key
    // as after a read.
    if (set)
        return {{}, {{"autoBand", flag}}};
    return {{std::to_string(flag)}, {{"autoBand", flag}}};
}

CommandOutput analogOutput(const ADRecord& record)
{
    std::string text;
    // The text is empty only before the first value, so blanks fall between values and not at the
    // ends: 5 and 17 give "5 17".
    for (const std::uint16_t value : record)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return {{text}, {{"ad", record}}};
}

CommandOutput statusOutput(const ADRecord& record)
{
    CommandOutput output;
    output.json["readouts"] = nlohmann::json::array();
    for (const AnalogReadout& readout : analogReadouts()) {
        // Each readout names its place in the record, which must lie within it; several quantities
        // thus come out of one poll.
        const std::uint16_t raw = record[readout.recordIndex];
        output.lines.push_back(std::string(readout.group) + " " + readout.label + ": " + readout.text(raw));
        // People get one finished text; scripts get value and unit apart, with the raw number
        // beside them so that the conversion can be checked.
        output.json["readouts"].push_back({{"group", readout.group},
                                           {"label", readout.label},
                                           {"value", readout.value(raw)},
                                           {"unit", readout.unit},
                                           {"raw", raw}});
    }
    const int band = synthBandOf(record);
    const std::optional<SynthLamp> lamp = litSynthLamp(synthStatusOf(record));
    // It is possible that no lamp is lit. The line then says "none", while the JSON below holds
    // null, so that a script cannot take the word for a lamp's name.
    const std::string lit = lamp ? synthLampName(*lamp) : "none";
    output.lines.push_back("Band: " + std::to_string(band));
    output.lines.push_back("Synth Status: " + lit);
    output.json["band"] = band;
    output.json["synthStatus"] = lamp ? nlohmann::json(lit) : nlohmann::json();
    return output;
}

CommandOutput channelOutput(const CommandArgs& args, const ChannelChoice& choice)
{
    // The index must already be within the plan's channels. It is signed, and the cast would turn
    // -1 into a huge subscript.
    const Channel& channel = planTable(choice.planId).channels[static_cast<std::size_t>(choice.index)];
    // With bothBoards set, args.chip is not looked at.
    const std::string boards = args.bothBoards ? "rx and tx" : std::string(boardName(args.chip));
    // Band and frequency code come from the plan's table, not from the chip, and autoBand is
    // written as a fixed 1 in both forms.
    return {{boards + " on " + channel.label + ": " + planWord(choice.planId) + " channel " +
             std::to_string(choice.index) + " (synthFreq=" + std::to_string(channel.code) +
             " synthBand=" + std::to_string(channel.band) + " autoBand=1)"},
            {{"channel", channel.label},
             {"plan", planWord(choice.planId)},
             {"index", choice.index},
             {"synthFreq", channel.code},
             {"synthBand", channel.band},
             {"autoBand", 1}}};
}

} // namespace pelmora::cli
