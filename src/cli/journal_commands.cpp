// SPDX-License-Identifier: MIT
#include "journal_commands.h"

#include "base/change_observer.h"
#include "base/text_format.h"
#include "chip_state.h"
#include "journal/chip_settings.h"
#include "journal/journal.h"
#include "journal/journal_text.h"
#include "session/stream_sinks.h"
#include "telemetry/wall_time.h"

#include <algorithm>

namespace pelmora::cli {

namespace {

// Prints a board's journal and uses it to send earlier settings back. The commands get their
// entries through journalOf; undoChange picks an entry by count and aims for the state before it,
// while restoreRows aims for the last state sent if the board no longer matches it. Both read the
// board and then go through sendBack, which lists the differences from what the board holds now
// and sends the target under its own change source.
nlohmann::json fieldsJson(const std::vector<FieldChange>& fields)
{
    nlohmann::json list = nlohmann::json::array();
    for (const FieldChange& change : fields)
        list.push_back({{"field", change.field}, {"old", change.before}, {"new", change.after}});
    return list;
}

nlohmann::json rowsJson(const std::optional<SendImage>& rows)
{
    // A default json value is null, so the key stays in the output and shows that the rows are
    // unknown. flagJson does the same, which keeps an unknown flag apart from a flag of 0.
    return rows ? nlohmann::json(spacedHex(*rows)) : nlohmann::json();
}

nlohmann::json flagJson(std::optional<std::uint8_t> flag)
{
    return flag ? nlohmann::json(*flag) : nlohmann::json();
}

// One entry as history prints it: time, source, what changed.
std::string entryText(const JournalEntry& entry)
{
    return isoTime(entry.unixMs) + '\t' + std::string(sourceName(entry.source)) + '\t' + changeText(entry);
}

nlohmann::json entryJson(const JournalEntry& entry)
{
    return {{"time", isoTime(entry.unixMs)},
            {"source", sourceName(entry.source)},
            {"change", kindName(entry.kind)},
            {"fields", fieldsJson(entry.fields)},
            {"rowsBefore", rowsJson(entry.rowsBefore)},
            {"rowsAfter", rowsJson(entry.rowsAfter)},
            {"autoBandBefore", flagJson(entry.autoBandBefore)},
            {"autoBandAfter", flagJson(entry.autoBandAfter)}};
}

// The board's journal, newest first; nothing when there is none to read
// (the reason has been shown).
std::optional<std::vector<JournalEntry>> journalOf(CommandRun& run)
{
    if (run.journal == nullptr) {
        run.messages.show(run.journalProblem);
        return std::nullopt;
    }
    // Not const, so that the list can be moved out below; after a failed read the caller gets the
    // empty optional.
    auto entries = run.journal->entries(run.args.chip);
    if (!entries.value)
        run.messages.show(entries.error);
    return std::move(entries.value);
}

// Sends the state as a panel's commit, put down to `source`; says which
// fields it changes from `now`.
CommandOutput sendBack(CommandRun& run, ChangeSource source, const ChipSettings& now,
                       const ChipSettings& target, const std::string& done)
{
    // Compared with the board's present state rather than a journal entry, so the list shows what
    // this send changes.
    const std::vector<FieldChange> fields =
        changedFields(run.args.chip, now.rows, now.autoBand, target.rows, target.autoBand);
    // Must be a named object that lives across the send: a temporary would be destroyed before
    // sendChipState runs.
    const ScopedChangeSource scope(source);
    if (sendChipState(run, run.args.chip, target) != Committed::All)
        return {};
    CommandOutput output;
    output.lines.push_back(done);
    for (const FieldChange& change : fields)
        output.lines.push_back(fieldsText({change}));
    output.json["fields"] = fieldsJson(fields);
    output.json["rows"] = spacedHex(target.rows);
    output.json["autoBand"] = target.autoBand;
    return output;
}

} // namespace

CommandOutput showHistory(CommandRun& run)
{
    const auto entries = journalOf(run);
    if (!entries)
        return {};
    CommandOutput output;
    output.json["serial"] = run.journal->serialOf(run.args.chip);
    output.json["entries"] = nlohmann::json::array();
    for (const JournalEntry& entry : *entries) {
        // An entry made exactly at since is kept.
        if (run.args.since && entry.unixMs < *run.args.since)
            continue;
        output.lines.push_back(entryText(entry));
        output.json["entries"].push_back(entryJson(entry));
    }
    return output;
}

CommandOutput undoChange(CommandRun& run)
{
    auto entries = journalOf(run);
    if (!entries)
        return {};
    // Saves are dropped before counting, so a count of 1 means the latest change even if a save
    // came after it.
    std::erase_if(*entries, [](const JournalEntry& entry) { return entry.kind == ChangeKind::Save; });
    const auto count = static_cast<std::size_t>(run.args.count);
    // With 2 changes left and a count of 3 the command stops here, which also keeps the index
    // below in range.
    if (entries->size() < count) {
        run.messages.show(strprintf("the %s journal holds %zu change%s, not %zu",
                                    boardName(run.args.chip).data(), entries->size(),
                                    entries->size() == 1 ? "" : "s", count));
        return {};
    }
    // The list is newest first, so a count of 3 takes index 2; going back to the state before that
    // change takes back the two newer ones in the same send. count must be at least 1, as 0 would
    // wrap.
    const JournalEntry& undone = (*entries)[count - 1];
    if (!undone.rowsBefore) {
        run.messages.show("the journal does not know the rows before the change of " +
                          isoTime(undone.unixMs));
        return {};
    }
    // The board is read only once the journal has shown that there is something to go back to.
    const auto now = readChipState(run, run.args.chip);
    if (!now)
        return {};
    // The result of settingsBefore is dereferenced without a test, so it must hold a value
    // whenever rowsBefore does.
    CommandOutput output = sendBack(run, ChangeSource::Undo, *now, *settingsBefore(undone, now->autoBand),
                                    "undid the change of " + isoTime(undone.unixMs) + " (" +
                                        std::string(sourceName(undone.source)) + ")");
    output.json["undone"] = entryJson(undone);
    return output;
}

CommandOutput restoreRows(CommandRun& run)
{
    const auto entries = journalOf(run);
    if (!entries)
        return {};
    const JournalEntry* last = lastSent(*entries);
    if (last == nullptr) {
        run.messages.show("the " + std::string(boardName(run.args.chip)) +
                          " journal holds no rows to restore");
        return {};
    }
    const auto now = readChipState(run, run.args.chip);
    if (!now)
        return {};
    const std::string since = isoTime(last->unixMs);
    const std::optional<LostSettings> lost = lostSettings(run.args.chip, *last, *now);
    // Nothing lost is a normal outcome, not an error: it prints a line and gives restored as
    // false, without sending.
    if (!lost) {
        CommandOutput output;
        output.lines.push_back("the " + std::string(boardName(run.args.chip)) +
                               " rows match the journal's last (" + since + "): nothing to restore");
        output.json["restored"] = false;
        output.json["fields"] = nlohmann::json::array();
        output.json["since"] = since;
        return output;
    }
    CommandOutput output = sendBack(run, ChangeSource::Restore, *now, lost->sent,
                                    "restored the rows of " + since + "; the board had lost:");
    output.json["restored"] = true;
    output.json["since"] = since;
    return output;
}

} // namespace pelmora::cli
