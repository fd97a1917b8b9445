// SPDX-License-Identifier: MIT
#include "panel_bench.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;
using emu::FaultKind;

constexpr double kRefreshAtMs = 10'000;

// The receiver's replies stop from failFromMs on, part-way through a Refresh
// that starts at kRefreshAtMs: a query written from then on goes unanswered.
struct FailedReadCase {
    const char* name;
    double failFromMs;
    Lines messages;
};

class FailedReadBack : public ::testing::TestWithParam<FailedReadCase> {
protected:
    FailedReadBack() : b(true, {{0, {FaultKind::Silent, GetParam().failFromMs}}}) {}

    PanelBench b;
};

// One late or lost reply must not turn the chip's automatic band off with
// stale rows: the messages come as always, and nothing else happens.
TEST_P(FailedReadBack, ShowsItsMessagesKeepsTheControlsAndSendsNothing)
{
    b.loadChip(eCT_RX, "00 00 00 03 9e ff c7 90 e0 00 f0 01 5f 80 75"); // IF Atten 20 dB in the chip
    b.bench->clock.sleepMs(kRefreshAtMs - b.bench->clock.nowMs());
    b.click(b.rx(), panel_id::kRefresh);

    EXPECT_EQ(b.writes(), (Lines{"rx read rows", "rx read dirty", "rx get auto"}));
    Lines asked;
    for (const AskedPrompt& prompt : b.prompter.asked())
        asked.push_back(prompt.text.toStdString());
    EXPECT_EQ(asked, GetParam().messages);
    EXPECT_EQ(b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentText(), "0.0 dB");
    EXPECT_FALSE(b.rx().control<QRadioButton>(panel_id::kOverride)->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FailedReadBack,
    ::testing::Values(FailedReadCase{"allReads",
                                     kRefreshAtMs,
                                     {"ReadReport returned with error", "ReadDirty returned with error",
                                      "getAutoSynthBand returned with error"}},
                      FailedReadCase{
                          "dirtyAndBand",
                          kRefreshAtMs + 1,
                          {"ReadDirty returned with error", "getAutoSynthBand returned with error"}},
                      FailedReadCase{"bandOnly", kRefreshAtMs + 3, {"getAutoSynthBand returned with error"}}),
    CaseName{});

} // namespace
} // namespace pelmora::test
