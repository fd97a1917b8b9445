// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "ui/dialog_template.h"

namespace pelmora {

// Control ids of both register editors.
namespace regedit_id {
inline constexpr int kExit = 1;
inline constexpr int kCurrentValue = 1009;
inline constexpr int kCurrentBinary = 1023;
inline constexpr int kNewHexValue = 1004;
inline constexpr int kNewBinary = 1040;
inline constexpr int kSet = 1005;
inline constexpr int kGen2Defaults = 1285;
inline constexpr int kGen3Defaults = 1286;
inline constexpr int kTransfer = 1070;
inline constexpr int kReadArray = 1071;
inline constexpr int kToBeWrittenChecksum = 1041;
inline constexpr int kReadoutChecksum = 1042;
// The row selector, numbered apart in the two editors.
inline constexpr int kRxRowSelector = 1003;
inline constexpr int kTxRowSelector = 1072;
inline constexpr int kNewHexMaxLength = 2;

// The To Be Written cell of row 0 .. 14: 1008, 1079, then 1010 .. 1022.
[[nodiscard]] constexpr int toBeWrittenCell(std::size_t row)
{
    if (row == 0)
        return 1008;
    if (row == 1)
        return 1079;
    return 1008 + static_cast<int>(row);
}
// The Readout cell of row 0 .. 15: 1024 .. 1039.
[[nodiscard]] constexpr int readoutCell(std::size_t row)
{
    return 1024 + static_cast<int>(row);
}
} // namespace regedit_id

// What tells the receiver's editor from the transmitter's.
struct RegisterEditorVariant {
    ChipType chip;
    int dialogId;
    const char* caption;
    int width; // dialog units
    int height;
    int selectorId;
    int columnDrop; // how much lower the two columns and their checksums sit
};

[[nodiscard]] const RegisterEditorVariant& registerEditorVariant(ChipType chip);

[[nodiscard]] DialogTemplate registerEditorTemplate(const RegisterEditorVariant& variant);

} // namespace pelmora
