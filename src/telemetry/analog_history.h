// SPDX-License-Identifier: MIT
#pragma once

#include "telemetry/telemetry_csv.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace pelmora {

// The last ten minutes of both boards' samples and of their lock changes,
// for the live plot. Older entries are dropped as new ones come, and no more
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

    void add(const TelemetrySample& sample);

    [[nodiscard]] const std::deque<TelemetrySample>& samples(ChipType chip) const;
    [[nodiscard]] const std::deque<LockChange>& lockChanges() const { return m_changes; }

private:
    [[nodiscard]] static std::size_t slot(ChipType chip) { return chip == eCT_RX ? 0 : 1; }
    template <class Entries> void prune(Entries& entries) const;

    std::array<std::deque<TelemetrySample>, 2> m_samples;
    std::array<std::optional<std::optional<SynthLamp>>, 2> m_lastLock; // none before a board's first sample
    std::deque<LockChange> m_changes;
    std::int64_t m_newestUnixMs = 0;
};

} // namespace pelmora
