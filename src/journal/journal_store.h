// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "journal/journal_entry.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A journal part grows to 1 MiB; then it becomes the older part, replacing
// the one before. A board's journal never holds much more than 2 MiB.
inline constexpr std::size_t kJournalPartBytes = 1024 * 1024;

// $XDG_STATE_HOME/pelmora/journal, or ~/.local/state/pelmora/journal; for
// virtual boards, "journal" in the directory that keeps their state, so that
// a fresh set of virtual boards starts with no history and real boards'
// journals never hold a virtual board's changes.
[[nodiscard]] Result<std::filesystem::path>
journalDirectory(const std::optional<std::filesystem::path>& virtualBoardsState);

// A serial number as a file name: ASCII letters, digits, '-' and '_' as they
// are, every other byte as %XX; "no-serial" for an empty one.
[[nodiscard]] std::string serialFileName(std::string_view serial);

// The journals of a directory, one per board serial number: SERIAL.jsonl and
// its older part SERIAL.1.jsonl, one entry a line.
class JournalStore {
public:
    explicit JournalStore(std::filesystem::path directory, std::size_t partBytes = kJournalPartBytes)
        : m_directory(std::move(directory)), m_partBytes(partBytes)
    {
    }

    // Writes the entry through to its board's journal, creating the directory
    // for the user alone. Or the problem, worded for the user.
    [[nodiscard]] Result<Done> append(const JournalEntry& entry) const;
    // The board's entries, oldest first. A line that is no valid entry (the
    // last one, torn when the program was killed, among them) is skipped; a
    // journal not written yet has none.
    [[nodiscard]] Result<std::vector<JournalEntry>> read(std::string_view serial) const;

    [[nodiscard]] const std::filesystem::path& directory() const { return m_directory; }

private:
    std::filesystem::path m_directory;
    std::size_t m_partBytes;
};

} // namespace pelmora
