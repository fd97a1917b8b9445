// SPDX-License-Identifier: MIT
#include "chip/board_channel.h"
#include "chip/chip_fields.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::test {
namespace {

// Normal-operation rows with another frequency code and band.
SendImage rowsWith(ChipType chip, std::uint8_t code, std::uint8_t band)
{
    // Starting from a full image keeps the other fields at valid settings, so only the code and
    // the band differ between cases.
    SendImage rows = normalOpRows(chip);
    const std::vector<NamedField>& fields = chipFields(chip);
    // The search result is dereferenced at once, so both field names must exist in the field lists
    // of the receiver and the transmitter.
    replaceField(std::ranges::find(fields, "synthFreq", &NamedField::name)->layout, code, rows);
    replaceField(std::ranges::find(fields, "synthBand", &NamedField::name)->layout, band, rows);
    return rows;
}

struct NameCase {
    const char* name;
    ChipType chip;
    PlanId plan;
    std::uint8_t code;
    std::uint8_t band;
    const char* shown;
};

class ChannelName : public ::testing::TestWithParam<NameCase> {};

// The plan on show names the code first, so both boards on one plan and
// code are on the same channel, even where their read-backs would differ.
TEST_P(ChannelName, IsThePlansChannelThenTheReadBacksThenTheCode)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(channelName(c.chip, rowsWith(c.chip, c.code, c.band), c.plan), c.shown);
}

// Code 1 with band 0 on the 540 MHz plan shows 61.56 GHz, although the receiver's own read-back
// would find 57.0 GHz on the 500 MHz plan. Code 19 is not on the 11aj plan, so the read-back
// supplies 58.32 GHz. Codes 25 and 30 match no plan and are shown as bare codes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelName,
    ::testing::Values(NameCase{"rxWiGig", eCT_RX, PlanId::WiGig, 19, 2, "58.32 GHz"},
                      NameCase{"rx11aj", eCT_RX, PlanId::Ieee11aj, 4, 6, "63.18 GHz"},
                      NameCase{"rx500Code1", eCT_RX, PlanId::Mhz500, 1, 0, "57.0 GHz"},
                      NameCase{"tx500Code1", eCT_TX, PlanId::Mhz500, 1, 0, "57.0 GHz"},
                      NameCase{"rx540Code1OtherBand", eCT_RX, PlanId::Mhz540, 1, 0, "61.56 GHz"},
                      NameCase{"txCodeNotInPlan", eCT_TX, PlanId::Ieee11aj, 19, 2, "58.32 GHz"},
                      NameCase{"rxCodeNotInPlan", eCT_RX, PlanId::WiGig, 0, 4, "61.02 GHz"},
                      NameCase{"rxNoChannel", eCT_RX, PlanId::WiGig, 25, 4, "code 25"},
                      NameCase{"txNoChannel", eCT_TX, PlanId::Mhz540, 30, 0, "code 30"}),
    CaseName{});

TEST(BoardChannel, RowsFindTheChannelAsTheBoardsPanelDoes)
{
    // The same code and band give two answers: the receiver also compares the band, which rules
    // out the 540 MHz channel and leaves the 500 MHz one, while the transmitter goes by the code
    // alone and takes the 540 MHz channel.
    EXPECT_EQ(channelOf(eCT_RX, rowsWith(eCT_RX, 1, 0)), (ChannelHit{PlanId::Mhz500, 0}));
    EXPECT_EQ(channelOf(eCT_TX, rowsWith(eCT_TX, 1, 0)), (ChannelHit{PlanId::Mhz540, 8}));
    EXPECT_EQ(channelOf(eCT_RX, rowsWith(eCT_RX, 25, 0)), std::nullopt);
}

} // namespace
} // namespace pelmora::test
