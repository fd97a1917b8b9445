// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// One measurement of the receiver's automatic gain control at one
// attenuation index.
struct AgcSample {
    std::uint16_t sampleSize = 0;
    std::uint16_t duration = 0;
    std::uint16_t rssi = 0;

    bool operator==(const AgcSample&) const = default;
};

// Told of every update while the AGC debug window is open.
class AgcView {
public:
    virtual ~AgcView() = default;
    // row: the table row just stored; none when the record's index lay
    // outside the table and only the state fields changed.
    virtual void agcUpdated(std::optional<std::size_t> row) = 0;
};

// The AGC values of the receiver's analog records, kept for the whole run
// whether or not the window is open. They share the record with the supply
// readouts: value 4 = atten << 8 | state, value 6 = index << 8 | sample
// size, value 7 duration, value 8 RSSI.
class AgcStore {
public:
    static constexpr std::size_t kIndexCount = 16;

    // The AGC update. The record can name indexes up to 255; one beyond the
    // table is not stored, but the state fields still change.
    void update(const ADRecord& record);

    [[nodiscard]] std::int32_t agcState() const { return m_agcState; }
    [[nodiscard]] std::uint16_t currentAtten() const { return m_currentAtten; }
    // No record carries it; it stays 0.
    [[nodiscard]] std::uint16_t sampling() const { return m_sampling; }
    [[nodiscard]] const AgcSample& sample(std::size_t index) const { return m_agcSamples.at(index); }

    // The open window (agcWindow), or null.
    void setView(AgcView* view) { m_agcWindow = view; }
    [[nodiscard]] AgcView* view() const { return m_agcWindow; }

private:
    std::int32_t m_agcState = 0;
    std::uint16_t m_currentAtten = 0;
    std::array<AgcSample, kIndexCount> m_agcSamples{};
    std::uint16_t m_sampling = 0;
    AgcView* m_agcWindow = nullptr;
};

// "DISABLED" to "RETESTING" for states 0 to 7; the number itself beyond.
[[nodiscard]] std::string agcStateName(std::int32_t state);

} // namespace pelmora
