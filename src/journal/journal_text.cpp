// SPDX-License-Identifier: MIT
#include "journal/journal_text.h"

#include "base/text_format.h"

namespace pelmora {

// Words journal entries for display: changeText chooses the wording by kind and by whether fields
// are listed, and leaves the list itself to fieldsText.
std::string fieldsText(const std::vector<FieldChange>& fields)
{
    std::string text;
    for (const FieldChange& change : fields)
        text += (text.empty() ? "" : ", ") + change.field + ' ' + std::to_string(change.before) + " -> " +
                std::to_string(change.after);
    return text;
}

std::string changeText(const JournalEntry& entry)
{
    // Tested first, since a save lists no fields and would otherwise fall through to the autoBand
    // wording.
    if (entry.kind == ChangeKind::Save)
        return "saved to non-volatile memory";
    if (!entry.fields.empty())
        return fieldsText(entry.fields);
    if (entry.kind == ChangeKind::Rows)
        return "rows " + spacedHex(*entry.rowsAfter) + " (before unknown)";
    return "autoBand " + std::to_string(entry.autoBandAfter.value_or(0)) + " (before unknown)";
}

} // namespace pelmora
