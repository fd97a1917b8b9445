// SPDX-License-Identifier: MIT
#include "journal/journal_store.h"

#include "files/bounded_read.h"
#include "files/rotating_log.h"
#include "files/state_home.h"

#include <sstream>

namespace pelmora {

namespace {

// Keeps each board's journal in a pair of files named after its serial number, and appends to or
// reads from them. append and read both get their paths from logOf, so they meet on the same
// files. Reading parses the parts line by line into one list; a problem met in either direction
// goes back to the caller as text with the path in it.
files::RotatingLog logOf(const std::filesystem::path& directory, std::string_view serial,
                         std::size_t partBytes)
{
    const std::string name = serialFileName(serial);
    return {directory / (name + ".jsonl"), directory / (name + ".1.jsonl"), partBytes};
}

// Appends the entries of one part. "" or why it cannot be read.
std::string readPart(const std::filesystem::path& part, std::size_t maxBytes,
                     std::vector<JournalEntry>& entries)
{
    const files::FileText file = files::readRegularFile(part, maxBytes);
    // A missing part is no error: a new board has neither, and the older one comes only once the
    // current part has filled up.
    if (file.missing)
        return {};
    if (!file.text)
        return "cannot read " + part.string() + ": " + file.problem;
    std::istringstream lines(*file.text);
    for (std::string line; std::getline(lines, line);)
        if (auto entry = parseEntryLine(line))
            entries.push_back(std::move(*entry));
    return {};
}

} // namespace

Result<std::filesystem::path> journalDirectory(const std::optional<std::filesystem::path>& virtualBoardsState)
{
    // Tested first, so virtual boards need no home directory in the environment.
    if (virtualBoardsState)
        return {*virtualBoardsState / "journal", {}};
    if (auto directory = files::pelmoraStateDirectory("journal"))
        return {std::move(*directory), {}};
    return {std::nullopt, "the change journal has nowhere to go: neither XDG_STATE_HOME nor HOME is an "
                          "absolute path"};
}

std::string serialFileName(std::string_view serial)
{
    if (serial.empty())
        return "no-serial";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (const char c : serial) {
        // char may be signed: a byte such as 0xE9 would be negative and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        // Plain ranges do not depend on the locale, as isalnum does. '/' and '.' are escaped, so
        // "A/1" becomes "A%2F1" and stays in the directory; '%' itself becomes "%25", so it cannot
        // pass for an escape.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_')
            name += c;
        else
            name += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    return name;
}

Result<Done> JournalStore::append(const JournalEntry& entry) const
{
    if (const Result<Done> made = files::makePrivateDirectories(m_directory); !made.value)
        return {std::nullopt, "cannot create " + m_directory.string() + ": " + made.error};
    const files::RotatingLog log = logOf(m_directory, entry.serial, m_partBytes);
    if (const Result<Done> written = files::appendLine(log, entryLine(entry)); !written.value)
        return {std::nullopt, "cannot write " + log.current.string() + ": " + written.error};
    return {Done{}, {}};
}

Result<std::vector<JournalEntry>> JournalStore::read(std::string_view serial) const
{
    const files::RotatingLog log = logOf(m_directory, serial, m_partBytes);
    // A part holds whole lines up to its size; room for one more line past it.
    const std::size_t maxBytes = 2 * m_partBytes + 64 * 1024;
    std::vector<JournalEntry> entries;
    // The older part goes first so that the list runs from oldest to newest across both. If one
    // part cannot be read the whole call fails, and entries already gathered are dropped.
    for (const auto& part : {log.older, log.current})
        if (std::string problem = readPart(part, maxBytes, entries); !problem.empty())
            return {std::nullopt, problem};
    return {std::move(entries), {}};
}

} // namespace pelmora
