// SPDX-License-Identifier: MIT
#pragma once

#include "chip/channel_plans.h"
#include "chip/value_tables.h"

#include <cstdint>
#include <span>
#include <variant>

namespace pelmora {

class CSliderGroup;

// A setting chosen from a list: its slider group, the list's table and the
// field the chosen code goes to (BB Atten writes a second one).
struct ListSetting {
    CSliderGroup* group;
    int trackbar;
    int list;
    bool inverted = false;
    int tickSpacing = 0; // 0 keeps the trackbar's
    ListTable table;
    std::uint8_t* field;
    std::uint8_t* secondField = nullptr;
    const char* invalidMessage = nullptr; // a read-back code without an entry; nullptr shows nothing
};

// Two radios writing one bit: 1 while `on` is checked.
struct RadioPair {
    int on;
    int off;
    std::uint8_t* field;
};

// Where the channel plan, frequency and band are shown from read-back fields.
struct SynthSettings {};

// A panel's settings in the order its read-back shows them.
using PanelSetting = std::variant<ListSetting, RadioPair, SynthSettings>;

// The fields the synthesizer controls both panels share write.
struct SynthFields {
    std::uint8_t* synthFreq;
    std::uint8_t* synthBand;
    std::uint8_t* autoBand;
};

// The order of a panel's status update.
enum class StatusStep { Band, Lamps, Temperatures, Agc, Rails };

// Ids of the controls both panels have, where the two dialogs number them
// differently.
struct BoardPanelIds {
    int synthFreqTrackbar;
    int synthBandTrackbar;
    int synthBandList;
    int normalRadio;
    int bandText;
    int statistics;
};

// What else sets one panel apart from the other.
struct BoardPanelTraits {
    BoardPanelIds ids;
    DetectRule detect;
    int synthFreqTicks;             // 0 keeps the trackbar's
    bool commitAgainAfterBand;      // a channel chosen in Normal mode is sent a second time
    const char* invalidBandMessage; // nullptr shows nothing
    std::span<const StatusStep> statusOrder;
};

} // namespace pelmora
