// SPDX-License-Identifier: MIT
#include "telemetry/analog_history.h"

namespace pelmora {

void AnalogHistory::add(const TelemetrySample& sample)
{
    m_newestUnixMs = sample.unixMs;
    const std::size_t board = slot(sample.chip);
    auto& last = m_lastLock[board];
    if (last && *last != sample.values.lock)
        m_changes.push_back({sample.unixMs, sample.chip, sample.values.lock});
    last = sample.values.lock;
    m_samples[board].push_back(sample);
    for (auto& samples : m_samples)
        prune(samples);
    prune(m_changes);
}

template <class Entries> void AnalogHistory::prune(Entries& entries) const
{
    while (!entries.empty() &&
           (entries.size() > kCapacity || entries.front().unixMs < m_newestUnixMs - kSpanMs))
        entries.pop_front();
}

const std::deque<TelemetrySample>& AnalogHistory::samples(ChipType chip) const
{
    return m_samples[slot(chip)];
}

} // namespace pelmora
