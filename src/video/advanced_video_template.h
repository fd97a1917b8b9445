// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"

#include <array>
#include <cstddef>

namespace pelmora {

namespace video_id {
inline constexpr int kExit = 1;
inline constexpr int kSave = 3;
inline constexpr int kCancel = 16;
} // namespace video_id

// One skew's controls; the position in kSkewControls is the skew's index in
// every array the video library takes.
struct SkewControls {
    const char* standard; // "HD" or "SD"
    const char* signal;
    int trackbar;
    int edit;
};

inline constexpr std::array<SkewControls, 12> kSkewControls{{
    {"HD", "SDI Clock", 1121, 1122},
    {"HD", "SDI Data", 1125, 1126},
    {"HD", "I", 1129, 1130},
    {"HD", "I-Bar", 1133, 1134},
    {"HD", "Q", 1137, 1138},
    {"HD", "Q-Bar", 1141, 1142},
    {"SD", "SDI Clock", 1123, 1145},
    {"SD", "SDI Data", 1127, 1146},
    {"SD", "I", 1131, 1124},
    {"SD", "I-Bar", 1135, 1148},
    {"SD", "Q", 1139, 1149},
    {"SD", "Q-Bar", 1143, 1150},
}};

// A "lock" box ties a partner skew to its master, keeping their difference
// while the master's trackbar moves. The position in kSkewLocks is the box's
// offset slot.
struct SkewLock {
    int box;
    std::size_t master;
    std::size_t partner;
};

inline constexpr std::array<SkewLock, 4> kSkewLocks{{
    {1132, 2, 3},
    {1136, 4, 5},
    {1144, 8, 9},
    {1140, 10, 11},
}};

// Dialog 148, "Advanced Video Settings".
[[nodiscard]] DialogTemplate advancedVideoTemplate();

} // namespace pelmora
