// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/field_table.h"

#include <string_view>
#include <vector>

namespace pelmora {

// A chip's fields by name, in its declaration order, for code that works on
// rows rather than on a panel's field block (profiles, the register diff,
// the command-line tool).
[[nodiscard]] const std::vector<NamedField>& chipFields(ChipType chip);

// The rows of the chip's normal-operation values: what a board holds when
// it leaves the factory, and what "Set Normal Op. Constants" sends.
[[nodiscard]] SendImage normalOpRows(ChipType chip);

// "receiver" or "transmitter".
[[nodiscard]] std::string_view chipName(ChipType chip);

} // namespace pelmora
