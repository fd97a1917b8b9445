// SPDX-License-Identifier: MIT
#include "chip/chip_fields.h"
#include "chip/register_diff.h"
#include "emu/virtual_board.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora {
namespace {

using Diff = std::vector<FieldDifference>;

// A never-saved virtual board holds the normal-operation image, which is
// neither generation's editor image: that is the board's factory image.
TEST(FactoryReference, IsWhatANewVirtualBoardHolds)
{
    const struct {
        ChipType chip;
        emu::BoardKind kind;
    } boards[] = {{eCT_RX, emu::BoardKind::Receiver}, {eCT_TX, emu::BoardKind::Transmitter}};
    for (const auto& board : boards) {
        const emu::BoardState factory = emu::VirtualBoard::factoryState(board.kind);
        const RegisterReference reference = factoryReference(board.chip);
        EXPECT_TRUE(std::ranges::equal(factory.rows, reference.rows));
        EXPECT_EQ(reference.autoBand, factory.autoBand ? 1 : 0);
        EXPECT_TRUE(registerDiff(board.chip, reference.rows, 1, reference).empty());
        for (const BoardGeneration generation : {BoardGeneration::Gen2, BoardGeneration::Gen3})
            EXPECT_FALSE(std::ranges::equal(factory.rows, factoryDefaults(board.chip, generation)));
    }
}

TEST(RegisterDiff, NamesEachDifferingFieldWithItsRows)
{
    // The receiver's factory image against generation III: only row 14's low bits.
    EXPECT_EQ(
        registerDiff(eCT_RX, normalOpRows(eCT_RX), 1, generationReference(eCT_RX, BoardGeneration::Gen3)),
        (Diff{{"row14Bits1to0", 1, 2, {14}}}));
    // The transmitter's against generation II, spare bits of row 9 last.
    EXPECT_EQ(
        registerDiff(eCT_TX, normalOpRows(eCT_TX), 1, generationReference(eCT_TX, BoardGeneration::Gen2)),
        (Diff{{"row10Bits7to2", 60, 63, {10}}, {"row13Bit6", 0, 1, {13}}, {"spare bits", 0, 3, {9}}}));
}

TEST(RegisterDiff, ComparesTheBandFlagOnlyWithAReferenceThatHasOne)
{
    SendImage rows = normalOpRows(eCT_RX);
    rows[10] |= 0x01; // synthFreq 16
    const BoardProfile profile{eCT_RX, "RX10231", normalOpRows(eCT_RX), 1};
    EXPECT_EQ(registerDiff(eCT_RX, rows, 0, profileReference(profile, "rx.json")),
              (Diff{{"synthFreq", 16, 0, {10, 11}}, {"autoBand", 0, 1, {}}}));
    EXPECT_EQ(registerDiff(eCT_RX, rows, 0, generationReference(eCT_RX, BoardGeneration::Gen3)),
              (Diff{{"synthFreq", 16, 0, {10, 11}}, {"row14Bits1to0", 1, 2, {14}}}));
    EXPECT_EQ(profileReference(profile, "rx.json").name, "profile rx.json");
}

TEST(RegisterDiff, RowsTextListsTheRowsInvolved)
{
    EXPECT_EQ(rowsText({"synthFreq", 16, 0, {10, 11}}), "10 11");
    EXPECT_EQ(rowsText({"autoBand", 0, 1, {}}), "");
}

} // namespace
} // namespace pelmora
