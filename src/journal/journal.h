// SPDX-License-Identifier: MIT
#pragma once

#include "base/change_observer.h"
#include "journal/journal_store.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace pelmora {

class MessageSink;
class WallTime;

// Records every change the session sends, as it is sent, in the journal of
// the board's serial number. It keeps what it last knew of each chip (from a
// send, a read-back, or else the board's journal) to say what changed. A
// journal that cannot be written is reported once; the sends go on.
class Journal final : public ChangeObserver {
public:
    // The serial number of the board now attached as chip.
    using SerialOf = std::function<std::string(ChipType)>;

    // Changes sent while no ScopedChangeSource is open are put down to
    // `defaultSource`.
    Journal(JournalStore store, const WallTime& time, MessageSink& messages, SerialOf serialOf,
            ChangeSource defaultSource);

    void rowsSent(ChipType chip, const SendImage& rows) override;
    void autoBandSent(ChipType chip, std::uint8_t value) override;
    void savedToNvram(ChipType chip) override;

    // Gets each entry as it is journalled (written or not).
    void setRecordedHandler(std::function<void(const JournalEntry&)> handler)
    {
        m_recorded = std::move(handler);
    }

    // What a read-back found on the chip: its rows, its band flag, or both.
    void readBack(ChipType chip, std::optional<SendImage> rows, std::optional<std::uint8_t> autoBand);

    // The board's entries, newest first.
    [[nodiscard]] Result<std::vector<JournalEntry>> entries(ChipType chip) const;
    [[nodiscard]] std::string serialOf(ChipType chip) const { return m_serialOf(chip); }

private:
    struct Known {
        std::string serial;
        bool fromJournal = false; // the board's journal was looked at
        std::optional<SendImage> rows;
        std::optional<std::uint8_t> autoBand;
    };

    // What is known of the board now attached as chip; a board new to this
    // run starts from its journal's last entry.
    Known& known(ChipType chip);
    // Stamps and writes the entry; the state after it becomes what is known.
    void record(JournalEntry entry, Known& known);

    JournalStore m_store;
    const WallTime& m_time;
    MessageSink& m_messages;
    SerialOf m_serialOf;
    ChangeSource m_defaultSource;
    std::array<Known, 2> m_known; // rx, tx
    bool m_failureShown = false;
    std::function<void(const JournalEntry&)> m_recorded;
};

} // namespace pelmora
