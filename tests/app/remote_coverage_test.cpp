// SPDX-License-Identifier: MIT
// Whatever a panel can do to a board, a remote command can do too: every
// control of both panels is worked as a user would, what it sends is sorted
// into what the remote commands offer, and each of those must be among the
// headers the remote port lists.
#include "base/text_format.h"
#include "chip/chip_fields.h"
#include "panel_bench.h"
#include "remote/scpi_command.h"
#include "rx/rx_panel_template.h"
#include "tx/tx_panel_template.h"
#include "ui/trackbar.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pelmora::test {
namespace {

// Controls that change only what the panel shows, with why no command is needed.
const std::map<int, const char*> kViewOnly{
    {panel_id::kSync, "Sync only links the panels; KIT:CHANnel sets both boards"},
    {panel_id::kPlanWiGig, "a plan radio chooses the list shown; CHANnel names the plan"},
    {panel_id::kPlan11aj, "a plan radio chooses the list shown; CHANnel names the plan"},
    {panel_id::kPlan540MHz, "a plan radio chooses the list shown; CHANnel names the plan"},
    {panel_id::kPlan500MHz, "a plan radio chooses the list shown; CHANnel names the plan"},
};

// Controls that open a window of their own; what that window sends, and its command.
const std::map<int, const char*> kOpensAWindow{
    {panel_id::kAdvanced, "ROWS"}, // the register editor sends whole rows
};

// Goes by the template's flags and kind, not by the live widget, so a control that the panel
// disables at run time still passes here and is turned down later by operate.
bool interactive(const ControlSpec& entry)
{
    if (entry.flags.testFlag(ControlFlag::Hidden) || entry.flags.testFlag(ControlFlag::Disabled))
        return false;
    // A kind outside this list is left out of the walk without a failure, so a new kind of control
    // that users can work needs a case here, and one in operate if a click is not how it is
    // worked.
    switch (entry.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::DropDownList:
    case ControlKind::Trackbar:
        return true;
    default:
        return false;
    }
}

// Holds the rows last known for each chip, so that a report can be judged by what it changed. Call
// headersOfWrites straight after each operate: the reports it then finds are those of that one
// control.
class Coverage {
public:
    explicit Coverage(PanelBench& bench) : b(bench)
    {
        // The panels' own images are the starting point. Without them the first report would be
        // compared with zeros, and fields nobody touched would count as changed.
        for (const ChipType chip : {eCT_RX, eCT_TX}) {
            m_rows[chip] = b.panel(chip).sendImage();
        }
    }

    // Works the control once; false when it was in a state that does nothing (a checked radio).
    bool operate(BoardPanel& panel, const ControlSpec& entry)
    {
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        if (entry.id == panel_id::kNormalOpConstants)
            b.prompter.script(PromptAnswer::Yes);
        switch (entry.kind) {
        case ControlKind::DropDownList: {
            const auto* list = panel.control<QComboBox>(entry.id);
            // With fewer than two entries there is no other one to choose.
            if (list->count() < 2)
                return false;
            // Takes the next entry and wraps at the end: in a list of 16, index 15 goes to (15 +
            // 1) % 16 = 0. A list with nothing chosen, index -1, also goes to 0.
            b.choose(panel, entry.id, (list->currentIndex() + 1) % list->count());
            return true;
        }
        case ControlKind::Trackbar: {
            const auto* slider = panel.control<Trackbar>(entry.id);
            // One step up, or one step down from the top, so that a slider already at its maximum
            // still moves: with a maximum of 31, 30 goes to 31 and 31 goes to 30.
            b.release(panel, entry.id,
                      slider->value() < slider->maximum() ? slider->value() + 1 : slider->value() - 1);
            return true;
        }
        case ControlKind::RadioButton:
            if (panel.control<QAbstractButton>(entry.id)->isChecked())
                return false;
            // An unchecked radio is worked like a button, including the test that it is enabled.
            [[fallthrough]];
        default:
            // A disabled control is turned down, not failed: the caller tries it again in the next
            // round, when another control may have enabled it.
            if (!panel.control<QAbstractButton>(entry.id)->isEnabled())
                return false;
            b.click(panel, entry.id);
            return true;
        }
    }

    // The remote headers that do what the reports sent since the last call did.
    std::set<std::string> headersOfWrites(std::string& problem)
    {
        std::set<std::string> headers;
        // A set of chips, not a count, so one chip that reports two changes is not taken for both.
        std::set<ChipType> channelChanged;
        for (const std::string& line : b.writes()) {
            // Both prefixes are three characters long, so substr(3) leaves the report itself: "rx
            // read rows" becomes "read rows". Whatever does not start with "rx " counts as the
            // transmitter's.
            const ChipType chip = line.starts_with("rx ") ? eCT_RX : eCT_TX;
            const std::string board = chip == eCT_RX ? "RX:" : "TX:";
            const std::string what = line.substr(3);
            if (what.starts_with("rows ")) {
                // The hex text starts after the five characters of "rows " and has to hold at
                // least a full image, as copy_n takes rows.size() bytes.
                const std::vector<std::uint8_t> bytes = hexBytes(what.substr(5));
                SendImage rows{};
                std::copy_n(bytes.begin(), rows.size(), rows.begin());
                // Packing the greatest value of each named field into an empty image turns it into
                // a mask of the bits those fields occupy.
                SendImage covered{};
                for (const NamedField& field : chipFields(chip)) {
                    packField(field.layout, fieldMax(field.layout), covered);
                    // Compared by value with the last rows, so sending an unchanged frequency
                    // again is no channel change.
                    if (unpackField(field.layout, rows) != unpackField(field.layout, m_rows[chip]) &&
                        field.name == std::string_view("synthFreq"))
                        channelChanged.insert(chip);
                }
                // The XOR marks the changed bits and the mask removes those a field covers. Going
                // from 0x90 to 0x91 gives 0x01; with 0xF0 covered, 0x01 remains and is a problem,
                // as no field command could make that change.
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (((rows[i] ^ m_rows[chip][i]) & ~covered[i]) != 0)
                        problem += line + ": changes bits no named field covers; ";
                headers.insert(board + "FIELd");
                // Replaced only after both comparisons, so the next report is measured against
                // this one.
                m_rows[chip] = rows;
            } else if (what.starts_with("auto ")) {
                headers.insert(board + "BAND:AUTO");
            } else if (what == "save")
                headers.insert(board + "SAVE");
            else if (what == "reload")
                headers.insert(board + "RELoad");
            else if (what.starts_with("read ") || what == "get auto")
                headers.insert(board + "ROWS?");
            else
                problem += line + ": a report no remote command sends; ";
        }
        // Only a control that moves the frequency of both chips in one go needs the kit's command;
        // a change on one chip is met by that board's FIELd.
        if (channelChanged.size() == 2)
            headers.insert("KIT:CHANnel");
        return headers;
    }

private:
    PanelBench& b;
    std::map<ChipType, SendImage> m_rows;
};

// The listed headers may carry parameters or a question mark, so a match must end exactly there.
// "RX:SAVE" is not satisfied by a longer word that merely begins with it, nor "RX:BAND" by
// "RX:BAND:AUTO".
bool offered(const std::string& header)
{
    const std::vector<std::string> headers = remote::commandHeaders();
    return std::ranges::any_of(headers, [&](const std::string& h) {
        return h == header || h.starts_with(header + " ") || h.starts_with(header + "?");
    });
}

// Gathers the headers needed over both panels first and compares them with the offered ones at the
// end, so one run names each command that is lacking.
TEST(RemoteCoverage, EverythingAPanelSendsHasARemoteCommand)
{
    PanelBench b;
    Coverage coverage(b);
    std::set<std::string> needed;
    for (const auto& [chip, dialog] :
         {std::pair{eCT_RX, rxPanelTemplate()}, std::pair{eCT_TX, txPanelTemplate()}}) {
        BoardPanel& panel = b.panel(chip);
        // Points into the template's controls, which live in the loop's initializer list and so
        // outlast both rounds.
        std::vector<const ControlSpec*> left;
        for (const ControlSpec& entry : dialog.controls)
            if (interactive(entry))
                left.push_back(&entry);
        // Two rounds: a radio checked in the first is worked once its partner took over.
        for (int round = 0; round < 2 && !left.empty(); ++round) {
            std::vector<const ControlSpec*> again;
            for (const ControlSpec* entry : left) {
                SCOPED_TRACE(std::string(chip == eCT_RX ? "rx " : "tx ") + std::to_string(entry->id) + " " +
                             entry->text.toStdString() + entry->label.toStdString());
                // Not clicked at all: the window's command is noted from the table instead.
                if (kOpensAWindow.contains(entry->id)) {
                    needed.insert((chip == eCT_RX ? "RX:" : "TX:") +
                                  std::string(kOpensAWindow.at(entry->id)));
                    continue;
                }
                if (!coverage.operate(panel, *entry)) {
                    again.push_back(entry);
                    continue;
                }
                // Fresh for each control, so a failure is reported under the trace of the control
                // that caused it.
                std::string problem;
                const std::set<std::string> headers = coverage.headersOfWrites(problem);
                EXPECT_EQ(problem, "");
                // Silence is accepted only from the controls listed as view-only. A listed control
                // that does send something is not excused: its headers are needed like the others.
                if (headers.empty()) {
                    EXPECT_TRUE(kViewOnly.contains(entry->id))
                        << "sends nothing, and is not known to change only the view";
                }
                needed.insert(headers.begin(), headers.end());
            }
            // What is still turned down after the second round is dropped without a failure; the
            // fixed list below notices if the walk missed too much.
            left = std::move(again);
        }
    }
    // Keeps the test from passing on nothing: with an empty set the last loop would have no header
    // to check.
    for (const char* header : {"RX:FIELd", "TX:FIELd", "RX:BAND:AUTO", "RX:SAVE", "TX:RELoad", "KIT:CHANnel"})
        EXPECT_TRUE(needed.contains(header)) << header << " was never needed: the walk missed controls";
    for (const std::string& header : needed)
        EXPECT_TRUE(offered(header)) << header
                                     << " is what a panel control does, and no remote command does it";
}

} // namespace
} // namespace pelmora::test
