// SPDX-License-Identifier: MIT
#pragma once

#include "journal/journal_entry.h"

#include <string>
#include <vector>

namespace pelmora {

// "ifAtten 0 -> 3, autoBand 1 -> 0": the fields in the order given.
[[nodiscard]] std::string fieldsText(const std::vector<FieldChange>& fields);

// What an entry changed, as history lists it: its fields, or "saved to
// non-volatile memory", or the rows or flag sent where the state before was
// not known.
[[nodiscard]] std::string changeText(const JournalEntry& entry);

} // namespace pelmora
