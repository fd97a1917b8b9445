// SPDX-License-Identifier: MIT
// Keyboard, wheel and assistive technology reach a panel's handlers as the
// mouse does: what crosses the wire and what the panels show are the same.
#include "panel_bench.h"
#include "ui/trackbar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;

// What a panel shows: every list's entry, every button's check, every trackbar's position.
std::string screen(BoardPanel& panel)
{
    // The children are visited in the order Qt holds them, so two panels built alike give strings
    // that can be compared as they stand.
    std::string text;
    for (const QComboBox* list : panel.findChildren<QComboBox*>())
        text += list->currentText().toStdString() + ";";
    // One character for each button without a separator; the place in the run tells which button
    // differs.
    for (const QAbstractButton* button : panel.findChildren<QAbstractButton*>())
        text += button->isChecked() ? "x" : "-";
    for (const Trackbar* trackbar : panel.findChildren<Trackbar*>())
        text += ";" + std::to_string(trackbar->value());
    return text;
}

// Both panels are kept whichever one was acted on, since with Sync a change on one panel also
// reaches the other.
struct Outcome {
    Lines wire;
    std::string rx;
    std::string tx;
};

// Taking the outcome empties the recorded lines, because writes() returns what was sent since its
// last call. Ask for it once, after everything the case does.
Outcome outcome(PanelBench& b)
{
    return {b.writes(), screen(b.rx()), screen(b.tx())};
}

// The checks are not fatal, so a failing case reports the wire and both panels together.
void expectSame(const Outcome& got, const Outcome& expected)
{
    EXPECT_EQ(got.wire, expected.wire);
    EXPECT_EQ(got.rx, expected.rx);
    EXPECT_EQ(got.tx, expected.tx);
}

// Asks Qt for the interface a screen reader would get. Qt keeps it and owns it, so callers must
// not delete it.
QAccessibleInterface* accessible(BoardPanel& panel, int id)
{
    return QAccessible::queryAccessibleInterface(panel.widget(id));
}

// Assistive technology's actions run from the event loop once answered.
void doAction(BoardPanel& panel, int id, const QString& action)
{
    accessible(panel, id)->actionInterface()->doAction(action);
    // Without this the action would still be waiting when the caller looks at the wire.
    QCoreApplication::processEvents();
}

// Goes through the accessible value and not through Trackbar itself, so the test covers the path
// from assistive technology to the panel's handler.
void setValue(BoardPanel& panel, int trackbar, int value)
{
    accessible(panel, trackbar)->valueInterface()->setCurrentValue(value);
    // Lets anything posted by the change run before the caller compares.
    QCoreApplication::processEvents();
}

using Act = std::function<void(PanelBench&)>;

// Two ways to one result. Each runs on a bench of its own, so neither may rely on what the other
// did.
struct InputCase {
    std::string name;
    Act act;     // by keyboard, wheel or assistive technology
    Act asMouse; // the same by mouse
};

// Holds no bench, because the test needs two separate ones for each case.
class PanelInput : public ::testing::TestWithParam<InputCase> {};

// The mouse run comes first and its outcome is the expectation. No wire bytes are written down
// here; rx_ctrl_dlg_test.cpp checks the mouse's own results against literal rows.
TEST_P(PanelInput, SendsAndShowsWhatTheMouseDoes)
{
    PanelBench byMouse;
    GetParam().asMouse(byMouse);
    const Outcome expected = outcome(byMouse);
    // A case without effect would pass below and prove nothing. Sending nothing is allowed if the
    // receiver's panel changed: togglePlanRadio only refills the list. The transmitter's panel is
    // not looked at here, so a case that changes that panel alone has to send something.
    ASSERT_FALSE(expected.wire.empty() && expected.rx == screen(PanelBench().rx()))
        << "the case changes something";

    // A second bench in the same starting state, untouched by the mouse run.
    PanelBench b;
    GetParam().act(b);
    // A wheel turn is committed only once it has settled, so the outcome would come too early
    // without this. It runs for the other cases too; with no turn going on it sends nothing.
    b.settleWheels();
    expectSame(outcome(b), expected);
}

// Returns the action without running it, because the cases are built before any bench exists. The
// arguments are captured by value as they must outlive this call, and the panel is looked up only
// when the bench is handed in.
Act release(ChipType chip, int trackbar, int position)
{
    return [=](PanelBench& b) { b.release(b.panel(chip), trackbar, position); };
}

Act click(ChipType chip, int id)
{
    return [=](PanelBench& b) { b.click(b.panel(chip), id); };
}

// Keeps its own copy of the action's name, so a temporary may be passed.
Act accessibleAction(ChipType chip, int id, const QString& action)
{
    return [=](PanelBench& b) { doAction(b.panel(chip), id, action); };
}

Act accessibleValue(ChipType chip, int trackbar, int value)
{
    return [=](PanelBench& b) { setValue(b.panel(chip), trackbar, value); };
}

// Qt tells accessible actions apart by name, so its own names are used and not literals.
const QString kToggle = QAccessibleActionInterface::toggleAction();
const QString kPress = QAccessibleActionInterface::pressAction();

// The expected positions count from the bench's start, where the IF Atten trackbar stands at 15
// and the synthesizer's at 1. One Left gives 14. A key held for three repeats makes four steps, 15
// to 11. Home goes to 0, and Page Up moves the frequency from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelInput,
    ::testing::Values(
        // Keyboard: one commit when the key is let go, however long it was held. The IF Atten
        // trackbar runs against its list: 0 dB at the right end.
        InputCase{"keyLeft", [](PanelBench& b) { b.holdKey(b.rx(), rx_id::kIfAttenTrackbar, Qt::Key_Left); },
                  release(eCT_RX, rx_id::kIfAttenTrackbar, 14)},
        InputCase{"keyLeftHeldForThreeRepeats",
                  [](PanelBench& b) { b.holdKey(b.rx(), rx_id::kIfAttenTrackbar, Qt::Key_Left, 3); },
                  release(eCT_RX, rx_id::kIfAttenTrackbar, 11)},
        InputCase{"keyHome", [](PanelBench& b) { b.holdKey(b.rx(), rx_id::kIfAttenTrackbar, Qt::Key_Home); },
                  release(eCT_RX, rx_id::kIfAttenTrackbar, 0)},
        InputCase{"keyPageUpOnSynthFreq",
                  [](PanelBench& b) { b.holdKey(b.rx(), rx_id::kSynthFreqTrackbar, Qt::Key_PageUp); },
                  release(eCT_RX, rx_id::kSynthFreqTrackbar, 2)},
        // The wheel: one commit once the turn has settled.
        InputCase{"wheelTwoNotchesDown",
                  [](PanelBench& b) {
                      // Each notch moves three positions, 15 to 12 to 9. Both belong to one turn,
                      // so a single release at 9 is the match.
                      b.turnWheel(b.rx(), rx_id::kIfAttenTrackbar, -1);
                      b.turnWheel(b.rx(), rx_id::kIfAttenTrackbar, -1);
                  },
                  release(eCT_RX, rx_id::kIfAttenTrackbar, 9)},
        InputCase{"wheelOnTransmitterIfFilterQ",
                  [](PanelBench& b) { b.turnWheel(b.tx(), tx_id::kIfFilterQTrackbar, -1); },
                  release(eCT_TX, tx_id::kIfFilterQTrackbar, 3)},
        // Assistive technology.
        InputCase{"toggleSync", accessibleAction(eCT_RX, panel_id::kSync, kToggle),
                  click(eCT_RX, panel_id::kSync)},
        InputCase{"togglePlanRadio", accessibleAction(eCT_RX, panel_id::kPlan540MHz, kToggle),
                  click(eCT_RX, panel_id::kPlan540MHz)},
        InputCase{"togglePlanRadioWithSync",
                  [](PanelBench& b) {
                      // Sync is set by mouse in both columns, so the two runs differ in the last
                      // step only.
                      b.click(b.tx(), panel_id::kSync);
                      doAction(b.tx(), panel_id::kPlan500MHz, kToggle);
                  },
                  [](PanelBench& b) {
                      b.click(b.tx(), panel_id::kSync);
                      b.click(b.tx(), panel_id::kPlan500MHz);
                  }},
        InputCase{"toggleRxPower", accessibleAction(eCT_RX, rx_id::kRxPower, kToggle),
                  click(eCT_RX, rx_id::kRxPower)},
        InputCase{"pressAm", accessibleAction(eCT_RX, rx_id::kAm, kPress), click(eCT_RX, rx_id::kAm)},
        InputCase{"pressOverride", accessibleAction(eCT_RX, panel_id::kOverride, kPress),
                  click(eCT_RX, panel_id::kOverride)},
        InputCase{"pressTxPowerOff", accessibleAction(eCT_TX, tx_id::kPowerOff, kPress),
                  click(eCT_TX, tx_id::kPowerOff)},
        InputCase{"pressSave", accessibleAction(eCT_TX, panel_id::kSave, kPress),
                  click(eCT_TX, panel_id::kSave)},
        InputCase{"pressRefresh", accessibleAction(eCT_RX, panel_id::kRefresh, kPress),
                  click(eCT_RX, panel_id::kRefresh)},
        InputCase{"valueOfIfAtten", accessibleValue(eCT_RX, rx_id::kIfAttenTrackbar, 12),
                  release(eCT_RX, rx_id::kIfAttenTrackbar, 12)},
        InputCase{
            "decreaseIfAtten",
            accessibleAction(eCT_RX, rx_id::kIfAttenTrackbar, QAccessibleActionInterface::decreaseAction()),
            release(eCT_RX, rx_id::kIfAttenTrackbar, 14)},
        InputCase{"valueOfSynthFreqWithSync",
                  [](PanelBench& b) {
                      // As above, Sync is clicked in both runs and only the way the trackbar gets
                      // its value differs.
                      b.click(b.rx(), panel_id::kSync);
                      setValue(b.rx(), rx_id::kSynthFreqTrackbar, 3);
                  },
                  [](PanelBench& b) {
                      b.click(b.rx(), panel_id::kSync);
                      b.release(b.rx(), rx_id::kSynthFreqTrackbar, 3);
                  }}),
    CaseName{});

// Before, an accessible Toggle checked one box and sent nothing.
TEST(PanelAssistive, ToggleOfSyncChecksBothPanelsAndSendsBothChannels)
{
    PanelBench b;
    doAction(b.rx(), panel_id::kSync, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(b.rx().control<QAbstractButton>(panel_id::kSync)->isChecked());
    EXPECT_TRUE(b.tx().control<QAbstractButton>(panel_id::kSync)->isChecked());
    // Kept in a variable because writes() empties the record, and both checks below need the same
    // lines.
    const Lines wire = b.writes();
    const auto sent = [&wire](const std::string& prefix) {
        return std::ranges::any_of(wire, [&](const std::string& line) { return line.starts_with(prefix); });
    };
    EXPECT_TRUE(sent("rx rows ")) << ::testing::PrintToString(wire);
    EXPECT_TRUE(sent("tx rows ")) << ::testing::PrintToString(wire);
}

// Until the gesture ends, the list and the chip keep the last setting; the
// trackbar alone shows the move.
TEST(PanelGesture, NothingIsSentWhileAWheelTurnGoesOn)
{
    PanelBench b;
    // Taken before the turn, since the list must still show it after two notches.
    const QString before = b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentText();
    b.turnWheel(b.rx(), rx_id::kIfAttenTrackbar, -1);
    b.turnWheel(b.rx(), rx_id::kIfAttenTrackbar, -1);
    EXPECT_TRUE(b.writes().empty());
    EXPECT_EQ(b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentText(), before);
    b.settleWheels();
    EXPECT_EQ(b.writes(eCT_RX).size(), 2u); // rows and flag, once
    // Settling again sends nothing, so the turn was committed once and is not left pending.
    b.settleWheels();
    EXPECT_TRUE(b.writes().empty());
}

// A click in the groove pages by a fifth of the range: one channel of a
// four-channel plan, not end to end.
TEST(PanelGesture, AClickInTheGroovePagesOnceAndCommitsOnce)
{
    // The reference is a drag released at 2, the position one page from the start.
    PanelBench byRelease;
    byRelease.release(byRelease.rx(), rx_id::kSynthFreqTrackbar, 2);
    PanelBench b;
    auto* trackbar = b.rx().control<Trackbar>(rx_id::kSynthFreqTrackbar);
    // Fatal, because the steps below count from position 1 of 0 to 3.
    ASSERT_EQ(trackbar->value(), 1);
    // Four pixels from the right end lies beyond the handle at position 1, so the click lands in
    // the groove. A jump to the end would give 3 and not 2.
    QTest::mouseClick(trackbar, Qt::LeftButton, {}, QPoint(trackbar->width() - 4, trackbar->height() / 2));
    EXPECT_EQ(trackbar->value(), 2);
    // Equal lines mean one commit: a second one would make this list longer.
    EXPECT_EQ(b.writes(), byRelease.writes());
}

TEST(PanelGesture, ADisabledTrackbarIgnoresAssistiveTechnology)
{
    PanelBench b;
    auto* band =
        b.rx().control<Trackbar>(rx_id::kSynthBandTrackbar); // disabled while the band follows the channel
    ASSERT_FALSE(band->isEnabled());
    const int position = band->value();
    // Asks for a position that differs from the present one in either case. Asking for the same
    // value would pass even if the trackbar obeyed.
    setValue(b.rx(), rx_id::kSynthBandTrackbar, position == 0 ? 3 : 0);
    EXPECT_EQ(band->value(), position);
    EXPECT_TRUE(b.writes().empty());
}

} // namespace
} // namespace pelmora::test
