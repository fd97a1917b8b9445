// SPDX-License-Identifier: MIT
#include "journal/journal.h"

#include "base/sinks.h"
#include "telemetry/wall_time.h"

#include <algorithm>

namespace pelmora {

// Turns each send into a journal entry by comparing it with a memory, kept per chip, of the rows
// and flag last known. The send methods fetch that memory through known(), build an entry with the
// state before and after, and hand both to record(), which stamps the entry, moves the memory on
// and appends to the store. readBack() corrects the memory without journalling, so the next send
// is compared with what the chip was found to hold.
Journal::Journal(JournalStore store, const WallTime& time, MessageSink& messages, SerialOf serialOf,
                 ChangeSource defaultSource)
    : m_store(std::move(store)), m_time(time), m_messages(messages), m_serialOf(std::move(serialOf)),
      m_defaultSource(defaultSource)
{
}

Journal::Known& Journal::known(ChipType chip)
{
    Known& known = m_known[chip == eCT_RX ? 0 : 1];
    std::string serial = m_serialOf(chip);
    // The serial number is asked for on each call, so a swapped board drops the state of the one
    // before. fromJournal forces the first lookup even when the serial number equals the
    // default-constructed one.
    if (known.serial != serial || !known.fromJournal) {
        known = {std::move(serial), true, std::nullopt, std::nullopt};
        // A journal that cannot be read only leaves the state before unknown.
        if (const auto entries = m_store.read(known.serial); entries.value && !entries.value->empty()) {
            // The store gives the oldest entry first, so the last one is the newest.
            known.rows = entries.value->back().rowsAfter;
            known.autoBand = entries.value->back().autoBandAfter;
        }
    }
    return known;
}

void Journal::record(JournalEntry entry, Known& known)
{
    entry.unixMs = m_time.nowUnixMs();
    entry.serial = known.serial;
    entry.source = ScopedChangeSource::current().value_or(m_defaultSource);
    // The memory moves on before the append: a failed write must not leave the next send compared
    // with a stale state.
    known.rows = entry.rowsAfter;
    known.autoBand = entry.autoBandAfter;
    const Result<Done> appended = m_store.append(entry);
    if (m_recorded)
        m_recorded(entry);
    // The flag is not reset after a later success, so the message comes once in the life of this
    // object.
    if (appended.value || m_failureShown)
        return;
    m_failureShown = true;
    m_messages.show("The change journal cannot be written (" + appended.error +
                    "); changes are still sent, but not journalled.");
}

void Journal::rowsSent(ChipType chip, const SendImage& rows)
{
    Known& now = known(chip);
    // A send that changes nothing (Sync's echo, a commit of what is there) is no change.
    if (now.rows == rows)
        return;
    JournalEntry entry{.chip = chip,
                       .kind = ChangeKind::Rows,
                       .rowsBefore = now.rows,
                       .rowsAfter = rows,
                       .autoBandBefore = now.autoBand,
                       .autoBandAfter = now.autoBand};
    // With the rows before unknown the field list stays empty. The same flag goes in on both
    // sides, so only row fields can be listed.
    if (now.rows)
        entry.fields = changedFields(chip, *now.rows, now.autoBand, rows, now.autoBand);
    record(std::move(entry), now);
}

void Journal::autoBandSent(ChipType chip, std::uint8_t value)
{
    Known& now = known(chip);
    // An unknown flag equals no value, so the first send after it is journalled.
    if (now.autoBand == value)
        return;
    JournalEntry entry{.chip = chip,
                       .kind = ChangeKind::AutoBand,
                       .rowsBefore = now.rows,
                       .rowsAfter = now.rows,
                       .autoBandBefore = now.autoBand,
                       .autoBandAfter = value};
    if (now.autoBand)
        entry.fields.push_back({"autoBand", *now.autoBand, value});
    record(std::move(entry), now);
}

void Journal::savedToNvram(ChipType chip)
{
    Known& now = known(chip);
    // There is no test for a change here: two saves in a row give two entries.
    record({.chip = chip,
            .kind = ChangeKind::Save,
            .rowsBefore = now.rows,
            .rowsAfter = now.rows,
            .autoBandBefore = now.autoBand,
            .autoBandAfter = now.autoBand},
           now);
}

void Journal::readBack(ChipType chip, std::optional<SendImage> rows, std::optional<std::uint8_t> autoBand)
{
    Known& now = known(chip);
    if (rows)
        now.rows = rows;
    if (autoBand)
        now.autoBand = autoBand;
}

Result<std::vector<JournalEntry>> Journal::entries(ChipType chip) const
{
    auto entries = m_store.read(m_serialOf(chip));
    if (entries.value) {
        // The store files by serial number alone, so the entries of the other chip are dropped
        // here.
        std::erase_if(*entries.value, [chip](const JournalEntry& entry) { return entry.chip != chip; });
        std::ranges::reverse(*entries.value);
    }
    return entries;
}

} // namespace pelmora
