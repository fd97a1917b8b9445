// SPDX-License-Identifier: MIT
#include "chip/agc_store.h"

namespace pelmora {

namespace {

// Unpacks the gain-control values of one analog record, stores the sample under its index and then
// tells the open window, if there is one, which row changed. State and attenuation follow every
// record, the table only an index below 16.
constexpr std::size_t kStateValue = 4;
constexpr std::size_t kSampleValue = 6;
constexpr std::size_t kDurationValue = 7;
constexpr std::size_t kRssiValue = 8;

constexpr std::array<const char*, 8> kStateNames{
    "DISABLED", "DONE_GOOD", "DONE_BAD", "SUSPENDED", "STANDBY", "RECHECK", "SCANNING", "RETESTING",
};

std::uint16_t lowByte(std::uint16_t value)
{
    return static_cast<std::uint16_t>(value & 0xFF);
}

std::uint16_t highByte(std::uint16_t value)
{
    return static_cast<std::uint16_t>(value >> 8);
}

} // namespace

void AgcStore::update(const ADRecord& record)
{
    // A value of 0x0302 gives state 2 and attenuation 3.
    m_agcState = lowByte(record[kStateValue]);
    m_currentAtten = highByte(record[kStateValue]);

    std::optional<std::size_t> row = highByte(record[kSampleValue]);
    if (*row < kIndexCount)
        m_agcSamples[*row] = {lowByte(record[kSampleValue]), record[kDurationValue], record[kRssiValue]};
    else
        row.reset(); // nothing outside the table is ever written

    // Comes last, so a window that reads the store from this call finds the new values.
    if (m_agcWindow)
        m_agcWindow->agcUpdated(row);
}

std::string agcStateName(std::int32_t state)
{
    if (state >= 0 && static_cast<std::size_t>(state) < kStateNames.size())
        return kStateNames[static_cast<std::size_t>(state)];
    return std::to_string(state);
}

} // namespace pelmora
