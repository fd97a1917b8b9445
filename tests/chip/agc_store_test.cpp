// SPDX-License-Identifier: MIT
#include "chip/agc_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora {
namespace {

// values 4, 6, 7 and 8 of a record; the others are the supply readouts' business
ADRecord record(std::uint16_t state, std::uint16_t sample, std::uint16_t duration, std::uint16_t rssi)
{
    ADRecord r{};
    // Filling with 0xEEEE makes a store that reads any value other than the four set below show a
    // conspicuous number instead of a plausible zero.
    r.fill(0xEEEE);
    r[4] = state;
    r[6] = sample;
    r[7] = duration;
    r[8] = rssi;
    return r;
}

// Keeps the notifications in order, nullopt included, so a test can check how many came as well as
// which row each one named.
class RecordingView final : public AgcView {
public:
    void agcUpdated(std::optional<std::size_t> row) override { rows.push_back(row); }
    std::vector<std::optional<std::size_t>> rows;
};

TEST(AgcStore, StartsAtZero)
{
    const AgcStore store;
    EXPECT_EQ(store.agcState(), 0);
    EXPECT_EQ(store.currentAtten(), 0);
    EXPECT_EQ(store.sampling(), 0);
    for (std::size_t i = 0; i < AgcStore::kIndexCount; ++i)
        EXPECT_EQ(store.sample(i), AgcSample{}) << i;
}

TEST(AgcStore, SplitsTheRecordIntoStateAttenuationAndOneSample)
{
    AgcStore store;
    RecordingView view;
    store.setView(&view);
    store.update(record(0x0C06, 0x0340, 500, 255));
    // The first value packs two bytes: 0x0C06 gives state 6 from the low byte and attenuation 0x0C
    // from the high byte.
    EXPECT_EQ(store.agcState(), 6);
    EXPECT_EQ(store.currentAtten(), 0x0C);
    // 0x0340 is index 3 in the high byte and 0x40, that is 64, in the low byte; duration and RSSI
    // are taken whole.
    EXPECT_EQ(store.sample(3), (AgcSample{64, 500, 255}));
    EXPECT_EQ(store.sampling(), 0) << "no record carries it";

    store.update(record(0x0101, 0x0F02, 7, 8));
    store.update(record(0x0101, 0x0309, 10, 11));
    EXPECT_EQ(store.sample(3), (AgcSample{9, 10, 11})) << "the later record for an index wins";
    EXPECT_EQ(store.sample(15), (AgcSample{2, 7, 8}));
    EXPECT_EQ(view.rows, (std::vector<std::optional<std::size_t>>{3, 15, 3}));
}

TEST(AgcStore, IndexBeyondTheTableStoresNoSampleButTheState)
{
    // 0x1005 asks for index 16, one past the last index that the test above stores to, and 0xFFFF
    // for 255.
    for (const int sample : {0x1005, 0xFFFF}) {
        AgcStore store;
        RecordingView view;
        store.setView(&view);
        store.update(record(0xFF0A, static_cast<std::uint16_t>(sample), 1, 2));
        EXPECT_EQ(store.agcState(), 10);
        EXPECT_EQ(store.currentAtten(), 0xFF);
        for (std::size_t i = 0; i < AgcStore::kIndexCount; ++i)
            EXPECT_EQ(store.sample(i), AgcSample{}) << i;
        // The view is still told once, with no row, because the state and attenuation did change.
        EXPECT_EQ(view.rows, (std::vector<std::optional<std::size_t>>{std::nullopt}));
    }
}

TEST(AgcStore, StatesBeyondTheNamesShowTheirNumber)
{
    // 7 is the last state with a name; 255 is the largest that the low byte can carry.
    const std::pair<int, const char*> cases[] = {
        {0, "DISABLED"}, {1, "DONE_GOOD"}, {2, "DONE_BAD"},  {3, "SUSPENDED"}, {4, "STANDBY"},
        {5, "RECHECK"},  {6, "SCANNING"},  {7, "RETESTING"}, {8, "8"},         {255, "255"},
    };
    for (const auto& [state, name] : cases)
        EXPECT_EQ(agcStateName(state), name) << state;
}

} // namespace
} // namespace pelmora
