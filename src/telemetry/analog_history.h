// SPDX-License-Identifier: MIT
#pragma once

#include "telemetry/telemetry_csv.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace pelmora {

// The last ten minutes of both boards' samples, of their lock changes and of
// the changes sent to them, for the live plot. Older entries are dropped as new ones come, and no more
// than kCapacity are kept of each however fast the poll runs.
class AnalogHistory {
public:
    static constexpr std::int64_t kSpanMs = 10 * 60 * 1000;
    static constexpr std::size_t kCapacity = 6000; // ten minutes at twice the poll's rate

    struct LockChange {
        std::int64_t unixMs;
        ChipType chip;
        std::optional<SynthLamp> lock; // the state the board changed to

        bool operator==(const LockChange&) const = default;
    };

    // A change sent to a chip: where it came from ("panel", "sync" ...) and what it changed.
    struct SentChange {
        std::int64_t unixMs;
        ChipType chip;
        std::string source;
        std::string what;

        bool operator==(const SentChange&) const = default;
    };

    void add(const TelemetrySample& sample);
    void add(SentChange change);

    [[nodiscard]] const std::deque<TelemetrySample>& samples(ChipType chip) const;
    [[nodiscard]] const std::deque<LockChange>& lockChanges() const { return m_changes; }
    [[nodiscard]] const std::deque<SentChange>& sentChanges() const { return m_sent; }
    // Changes sent since the history began, the dropped ones too.
    [[nodiscard]] std::size_t sentCount() const { return m_sentCount; }

private:
    [[nodiscard]] static std::size_t slot(ChipType chip) { return chip == eCT_RX ? 0 : 1; }
    template <class Entries> void prune(Entries& entries) const;

    std::array<std::deque<TelemetrySample>, 2> m_samples;
    std::array<std::optional<std::optional<SynthLamp>>, 2> m_lastLock; // none before a board's first sample
    std::deque<LockChange> m_changes;
    std::deque<SentChange> m_sent;
    std::size_t m_sentCount = 0;
    std::int64_t m_newestUnixMs = 0;
};

} // namespace pelmora
