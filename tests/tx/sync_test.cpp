// SPDX-License-Identifier: MIT
#include "panel_bench.h"
#include "ui/trackbar.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;

// Both boards start from their normal-operation rows, in Normal mode.
constexpr const char* kRxHead = "rx rows 00 00 00 03 9e 0f c7 90 e0 00 ";
constexpr const char* kRxTail = " 5f 80 75";
constexpr const char* kTxHead = "tx rows 00 00 f0 1f fe f4 ff 0f 3f 88 ";
constexpr const char* kTxTail = " ef 80 70";

std::string rx(const char* rows10and11)
{
    return std::string(kRxHead) + rows10and11 + kRxTail;
}
std::string tx(const char* rows10and11)
{
    return std::string(kTxHead) + rows10and11 + kTxTail;
}

class Sync : public ::testing::Test {
protected:
    void checkSync(BoardPanel& panel) { b.click(panel, panel_id::kSync); }
    bool syncChecked(BoardPanel& panel) { return panel.control<QCheckBox>(panel_id::kSync)->isChecked(); }
    std::string shown(BoardPanel& panel)
    {
        return panel.control<QComboBox>(panel_id::kSynthFreqList)->currentText().toStdString();
    }
    bool onPlan(BoardPanel& panel, int plan) { return panel.control<QRadioButton>(plan)->isChecked(); }

    PanelBench b;
};

// The receiver sends, the transmitter follows (twice: band, then again),
// the receiver's handler runs once more as the echo, and the chain stops.
TEST_F(Sync, AReceiverChannelPutsTheTransmitterOnTheSamePlanAndIndex)
{
    checkSync(b.rx());
    (void)b.writes();
    b.click(b.rx(), panel_id::kPlan540MHz);
    EXPECT_TRUE(onPlan(b.tx(), panel_id::kPlan540MHz));
    EXPECT_TRUE(b.writes().empty());

    b.choose(b.rx(), panel_id::kSynthFreqList, 8); // 61.56 GHz: code 1, band 5
    EXPECT_EQ(b.writes(), (Lines{rx("f0 1b"), "rx auto 1", tx("f0 1b"), "tx auto 1", tx("f0 1b"), "tx auto 1",
                                 rx("f0 1b"), "rx auto 1"}));
    EXPECT_EQ(shown(b.tx()), "61.56 GHz");
    EXPECT_EQ(b.tx().control<Trackbar>(tx_id::kSynthFreqTrackbar)->value(), 8);

    b.choose(b.rx(), panel_id::kSynthFreqList, 0); // the chain ended: the next one runs in full
    EXPECT_EQ(b.writes(), (Lines{rx("f1 53"), "rx auto 1", tx("f1 53"), "tx auto 1", tx("f1 53"), "tx auto 1",
                                 rx("f1 53"), "rx auto 1"}));
}

TEST_F(Sync, ATransmitterChannelPutsTheReceiverOnTheSamePlanAndIndex)
{
    checkSync(b.tx());
    (void)b.writes();
    b.click(b.tx(), panel_id::kPlanWiGig);
    b.choose(b.tx(), panel_id::kSynthFreqList, 3); // 64.80 GHz: code 7, band 7
    EXPECT_EQ(b.writes(), (Lines{tx("f0 7f"), "tx auto 1", tx("f0 7f"), "tx auto 1", rx("f0 7f"), "rx auto 1",
                                 tx("f0 7f"), "tx auto 1", tx("f0 7f"), "tx auto 1"}));
    EXPECT_TRUE(onPlan(b.rx(), panel_id::kPlanWiGig));
    EXPECT_EQ(shown(b.rx()), "64.80 GHz");
}

TEST_F(Sync, CheckingSyncChecksBothAndBringsTheOtherPanelHere)
{
    b.click(b.rx(), panel_id::kPlan500MHz);
    b.choose(b.rx(), panel_id::kSynthFreqList, 11); // 62.5 GHz: code 12, band 5
    (void)b.writes();

    checkSync(b.rx());
    EXPECT_TRUE(syncChecked(b.rx()));
    EXPECT_TRUE(syncChecked(b.tx()));
    EXPECT_EQ(b.writes(), (Lines{rx("f0 cb"), "rx auto 1", tx("f0 cb"), "tx auto 1", tx("f0 cb"), "tx auto 1",
                                 rx("f0 cb"), "rx auto 1"}));
    EXPECT_TRUE(onPlan(b.tx(), panel_id::kPlan500MHz));
    EXPECT_EQ(shown(b.tx()), "62.5 GHz");

    b.click(b.tx(), panel_id::kSync); // unchecking changes nothing else
    EXPECT_FALSE(syncChecked(b.rx()));
    EXPECT_FALSE(syncChecked(b.tx()));
    EXPECT_TRUE(b.writes().empty());
    b.choose(b.rx(), panel_id::kSynthFreqList, 0);
    EXPECT_EQ(b.writes(), (Lines{rx("f0 11"), "rx auto 1"}));
}

TEST_F(Sync, CheckingSyncOnTheTransmitterBringsTheReceiverToItsChannel)
{
    b.click(b.tx(), panel_id::kPlan11aj);
    b.choose(b.tx(), panel_id::kSynthFreqList, 2);
    (void)b.writes();
    checkSync(b.tx());
    EXPECT_TRUE(syncChecked(b.rx()));
    EXPECT_TRUE(onPlan(b.rx(), panel_id::kPlan11aj));
    EXPECT_EQ(shown(b.rx()), "62.10 GHz");
    EXPECT_EQ(b.writes(), (Lines{tx("f0 2b"), "tx auto 1", tx("f0 2b"), "tx auto 1", rx("f0 2b"), "rx auto 1",
                                 tx("f0 2b"), "tx auto 1", tx("f0 2b"), "tx auto 1"}));
}

TEST_F(Sync, DraggingASynthFreqTrackbarMovesOnlyItsOwnPanel)
{
    checkSync(b.rx());
    (void)b.writes();
    b.release(b.rx(), rx_id::kSynthFreqTrackbar, 3); // 802.11aj "63.18 GHz": code 4, band 6
    EXPECT_EQ(b.writes(), (Lines{rx("f0 4d"), "rx auto 1"}));
    b.release(b.tx(), tx_id::kSynthFreqTrackbar, 0); // "59.94 GHz": code 16, band 3
    EXPECT_EQ(b.writes(), (Lines{tx("f1 07"), "tx auto 1", tx("f1 07"), "tx auto 1"}));
    EXPECT_EQ(shown(b.rx()), "63.18 GHz");
}

// A read-back shows the other panel the same plan, its first channel, and sends nothing there.
TEST_F(Sync, AReadBackPlanReachesTheOtherPanelWithoutASend)
{
    checkSync(b.rx());
    b.loadChip(eCT_RX, "00 00 00 03 9e 0f c7 90 e0 00 f0 c1 5f 80 75"); // code 12
    (void)b.writes();
    b.click(b.rx(), panel_id::kRefresh);
    EXPECT_TRUE(onPlan(b.tx(), panel_id::kPlan500MHz));
    EXPECT_EQ(shown(b.tx()), "57.0 GHz");
    const Lines wire = b.writes();
    EXPECT_TRUE(
        std::none_of(wire.begin(), wire.end(), [](const std::string& l) { return l.starts_with("tx"); }));
}

// The constants are this panel's own values, which the other chip never had:
// showing them leaves the other panel on its plan and channel.
TEST_F(Sync, NormalOpConstantsLeaveTheOtherPanelWhereItIs)
{
    checkSync(b.rx());
    b.click(b.rx(), panel_id::kPlan540MHz);
    b.choose(b.rx(), panel_id::kSynthFreqList, 8);
    ASSERT_TRUE(onPlan(b.tx(), panel_id::kPlan540MHz));
    (void)b.writes();

    b.prompter.script(PromptAnswer::Yes);
    b.click(b.rx(), panel_id::kNormalOpConstants);
    EXPECT_TRUE(onPlan(b.rx(), panel_id::kPlan11aj)); // the constants' code 0
    EXPECT_TRUE(onPlan(b.tx(), panel_id::kPlan540MHz));
    EXPECT_EQ(shown(b.tx()), "61.56 GHz");
    const Lines wire = b.writes();
    EXPECT_EQ(wire.size(), 2U);
    EXPECT_TRUE(
        std::none_of(wire.begin(), wire.end(), [](const std::string& l) { return l.starts_with("tx"); }));
}

// The transmitter is gone, so its send fails with a box; a channel chosen on
// the receiver while the box is open goes to the receiver only, and the
// chain then ends with its echo.
TEST(SyncWithABoxOpen, AChannelChosenMeanwhileStaysOnItsOwnPanel)
{
    constexpr double kGoneMs = 60'000;
    PanelBench b(true, {{1, {emu::FaultKind::Unplug, kGoneMs}}});
    b.click(b.rx(), panel_id::kSync);
    b.click(b.rx(), panel_id::kPlan540MHz);
    b.bench->clock.sleepMs(kGoneMs - b.bench->clock.nowMs());
    (void)b.writes();

    b.prompter.script(PromptAnswer::Ok, [&] { b.choose(b.rx(), panel_id::kSynthFreqList, 8); }); // 61.56 GHz
    b.choose(b.rx(), panel_id::kSynthFreqList, 0); // 57.24 GHz: code 21, band 1
    EXPECT_EQ(b.writes(),
              (Lines{rx("f1 53"), "rx auto 1", rx("f0 1b"), "rx auto 1", rx("f1 53"), "rx auto 1"}));
    EXPECT_EQ(b.prompter.pending(), 0U);
}

} // namespace
} // namespace pelmora::test
