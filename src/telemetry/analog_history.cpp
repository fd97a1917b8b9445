// SPDX-License-Identifier: MIT
#include "telemetry/analog_history.h"

#include <algorithm>

namespace pelmora {

// Keeps a sliding window of samples per board, plus lock changes and sent changes shared by both.
// Each add moves the newest time and then prunes from the front, so entries are expected in time
// order.
void AnalogHistory::add(const TelemetrySample& sample)
{
    m_newestUnixMs = sample.unixMs;
    const std::size_t board = slot(sample.chip);
    auto& last = m_lastLock[board];
    // A board's first sample has nothing to compare with and records no change.
    if (last && *last != sample.values.lock)
        m_changes.push_back({sample.unixMs, sample.chip, sample.values.lock});
    last = sample.values.lock;
    m_samples[board].push_back(sample);
    for (auto& samples : m_samples)
        prune(samples);
    prune(m_changes);
    prune(m_sent);
}

void AnalogHistory::add(SentChange change)
{
    // A change between two samples is as new as the history gets.
    m_newestUnixMs = std::max(m_newestUnixMs, change.unixMs);
    m_sent.push_back(std::move(change));
    ++m_sentCount;
    prune(m_sent);
}

template <class Entries> void AnalogHistory::prune(Entries& entries) const
{
    // With the newest entry at 700000 ms, one at 99999 goes and one at 100000 stays.
    while (!entries.empty() &&
           (entries.size() > kCapacity || entries.front().unixMs < m_newestUnixMs - kSpanMs))
        entries.pop_front();
}

const std::deque<TelemetrySample>& AnalogHistory::samples(ChipType chip) const
{
    return m_samples[slot(chip)];
}

} // namespace pelmora
