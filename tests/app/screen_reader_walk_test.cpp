// SPDX-License-Identifier: MIT
// Every window as a screen reader walks it: each value can be read, each
// control is named and can be operated.
#include "app/about_dlg.h"
#include "app/status_messages_dlg.h"
#include "fake_skew_board.h"
#include "panel/monitor_dlg.h"
#include "panel/profile_files.h"
#include "panel/register_diff_dlg.h"
#include "panel_bench.h"
#include "plot/live_plot_window.h"
#include "regedit/register_editor.h"
#include "regedit/register_editor_template.h"
#include "rx/agc_debug.h"
#include "video/advanced_video.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace pelmora::test {
namespace {

// Findings pile up here over all windows of a test, so one run shows every problem. The dump has
// one line per visited node, with or without a problem.
struct Walk {
    std::vector<std::string> problems;
    std::string dump;
};

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Roles that only hold other controls and may therefore go without a name.
bool isContainer(QAccessible::Role role)
{
    return role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Window ||
           role == QAccessible::Dialog || role == QAccessible::Grouping;
}

// Roles that must offer the press action while enabled. Check boxes and radio buttons are held to
// it as well as plain buttons.
bool isButton(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton;
}

// Walks the tree depth first, parent before children. A problem is noted and the walk goes on, so
// a faulty parent does not hide its children's problems.
void visit(QAccessibleInterface* node, const std::string& window, Walk& walk)
{
    // An invisible node ends the walk of its whole branch, which is why a window has to be shown
    // before it is visited.
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    // The value interface comes first where there is one, as for a slider; other nodes give their
    // value as text.
    const QString value = node->valueInterface() ? node->valueInterface()->currentValue().toString()
                                                 : node->text(QAccessible::Value);
    const QStringList actions =
        node->actionInterface() ? node->actionInterface()->actionNames() : QStringList();
    const std::string where = window + " / " + utf8(name) + " (" + std::to_string(node->role()) + ")";
    walk.dump += where + " | " + utf8(node->text(QAccessible::Description)) + " | " + utf8(value) + " | " +
                 utf8(actions.join(',')) + "\n";

    // Nodes without a matching widget behind them give null in the casts below, and the checks for
    // that kind of widget are passed over.
    QObject* object = node->object();
    const auto* label = qobject_cast<QLabel*>(object);
    // An empty label has nothing to be read, so it may lack a name.
    const bool showsNothing = label && label->text().isEmpty();
    if (name.isEmpty() && !showsNothing && !isContainer(node->role()) && node->role() != QAccessible::Graphic)
        walk.problems.push_back(where + ": no name");
    // The name must be the shown text itself. A label named by its caption would be read without
    // its value, and an empty label that has a name is caught here too.
    if (label && name != label->text())
        walk.problems.push_back(where + ": reads other than it shows, " + utf8(label->text()));
    if (const auto* list = qobject_cast<QComboBox*>(object); list && value != list->currentText())
        walk.problems.push_back(where + ": list value is not its entry");
    // Asks for the text directly instead of using value, which may have come from a value
    // interface.
    if (const auto* edit = qobject_cast<QLineEdit*>(object);
        edit && node->text(QAccessible::Value) != edit->text())
        walk.problems.push_back(where + ": edit value is not its text");
    // Only enabled buttons are checked, as a disabled one need not offer any action.
    const bool enabled = !node->state().disabled;
    if (enabled && isButton(node->role()) && !actions.contains(QAccessibleActionInterface::pressAction()))
        walk.problems.push_back(where + ": cannot be pressed");
    // The value text could still be read without this interface, but a screen reader could not
    // move the slider.
    if (node->role() == QAccessible::Slider && !node->valueInterface())
        walk.problems.push_back(where + ": no value to set");

    for (int i = 0; i < node->childCount(); ++i)
        visit(node->child(i), window, walk);
}

// The diff window only reads a reference profile: nothing is loaded here.
class ReferenceOnly final : public ProfileMessages {
public:
    // The sink is held by reference and has to outlive this object. Texts are passed on to it,
    // while the notice of a loaded profile is ignored.
    explicit ReferenceOnly(MessageSink& problems) : m_problems(problems) {}
    void show(const std::string& text) override { m_problems.show(text); }
    void loaded(const std::string&) override {}

private:
    MessageSink& m_problems;
};

// Each test gets its own bench and an empty walk, with the readouts filled and the monitor open
// before its body runs.
class ScreenReader : public ::testing::Test {
protected:
    ScreenReader()
    {
        b.dlg->onTimer(); // every readout shows a value
        b.dlg->showMonitor();
    }

    void read(QWidget& window, const std::string& name)
    {
        // Shown first, because visit skips what is invisible: a hidden window would pass with
        // nothing read.
        window.show();
        visit(QAccessible::queryAccessibleInterface(&window), name, walk);
    }
    // The reading of the control `id` of `window`: its name and description.
    static std::pair<std::string, std::string> reading(TemplateDialog& window, int id)
    {
        // Asks the one widget directly, without the walk, so the window need not be shown.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window.widget(id));
        return {utf8(node->text(QAccessible::Name)), utf8(node->text(QAccessible::Description))};
    }

    PanelBench b;
    Walk walk;
};

// Sets up all windows first, then reads them one after another into the same walk and judges the
// result once at the end.
TEST_F(ScreenReader, ReadsEveryValueAndOperatesEveryControlOfEveryWindow)
{
    RegisterEditor rxEditor(registerEditorVariant(eCT_RX), b.rx(), b.rx().sendImage(), b.rx().receivedImage(),
                            b.prompter);
    RegisterEditor txEditor(registerEditorVariant(eCT_TX), b.tx(), b.tx().sendImage(), b.tx().receivedImage(),
                            b.prompter);
    AgcStore agc;
    agcDebug agcWindow(agc, nullptr);
    // Declared before the API and the window that use it, so it is destroyed after them.
    FakeSkewBoard skews{{10, 20, 100, 120, 40, 50, 60, 70, 80, 90, 100, 110}};
    MorvaneAPI api{&skews};
    AdvancedVideo video(api, b.prompter, nullptr);
    video.onInitDialog();
    CAboutDlg about("Pelmora Version 1.92.0.0", "RX10231", "TX20462", nullptr);
    ReferenceOnly reference(b.bench->messages);
    ProfileFiles profiles(b.files, reference);
    // A copy, so the difference exists only in the diff window and the receiver's panel keeps its
    // rows.
    BoardProfile changed = b.rx().profile();
    changed.rows[5] = 0xF0; // IF Atten 15: the table has a row to read
    RegisterDiffDlg diff(changed, profiles, nullptr);

    b.dlg->statusLine().show(
        "Telemetry log /dev/full: writing failed (No space left on device); logging stopped");
    // Has to come before the reading of the messages window, which is looked up among the main
    // window's children and must exist by then.
    b.dlg->control<QPushButton>(CPelmoraDlg::kStatusDetails)->click();
    read(*b.dlg, "main window");
    read(*b.dlg->findChild<StatusMessagesDlg*>(), "Pelmora Messages");
    read(b.rx(), "Rx Controls");
    read(b.tx(), "Tx Controls");
    read(rxEditor, "Rx Registers");
    read(txEditor, "Tx Registers");
    read(agcWindow, "AGC Debug");
    read(video, "Advanced Video Settings");
    read(*b.dlg->m_pMonitorDlg, "Monitor");
    read(about, "About");
    read(diff, "Rx Register Diff");
    b.dlg->onTimer(); // the plot's current values come from the history
    read(b.dlg->livePlot(), "Live Plot");
    // Setting the variable to anything, even to nothing, prints the tree.
    if (std::getenv("PELMORA_DUMP_ACCESSIBLE_TREE"))
        std::cout << walk.dump;
    // Compared with an empty list instead of tested for emptiness, so that a failure prints the
    // problems themselves.
    EXPECT_EQ(walk.problems, std::vector<std::string>{});
    // Building and reading the windows must not raise a question to the user.
    EXPECT_TRUE(b.prompter.asked().empty());
}

// A value's name is the value; its caption is the description.
TEST_F(ScreenReader, ReadsValuesFirstAndTheirCaptionsAfter)
{
    RegisterEditor editor(registerEditorVariant(eCT_RX), b.rx(), b.rx().sendImage(), b.rx().receivedImage(),
                          b.prompter);
    const auto checksum = reading(editor, regedit_id::kToBeWrittenChecksum);
    // Compared with the label's own text, since the checksum depends on the rows of the panel.
    EXPECT_EQ(checksum.first, utf8(editor.control<QLabel>(regedit_id::kToBeWrittenChecksum)->text()));
    EXPECT_EQ(checksum.second, "To Be Written CheckSum:");
    EXPECT_EQ(reading(editor, regedit_id::readoutCell(3)).second, "Readout Byte 3:");

    AgcStore store;
    agcDebug agc(store, nullptr);
    EXPECT_EQ(reading(agc, agcDebug::kAttenText),
              (std::pair<std::string, std::string>{"0", "Current Atten"}));
    // The cells run row by row, four to a row, so 4 * 2 + 3 = 11 is the last cell of row 2, with
    // rows counted from 0.
    EXPECT_EQ(reading(agc, agcDebug::kFirstCell + 4 * 2 + 3).second, "RSSI, row 2");

    const auto board = reading(b.rx(), panel_id::kBoardTemperature);
    // The temperature itself is not fixed here, so only its unit is checked.
    EXPECT_TRUE(board.first.ends_with(" C")) << board.first;
    EXPECT_EQ(board.second, "Board temperature");
    EXPECT_EQ(reading(b.tx(), panel_id::kPower5V).second, "5 V power");
    EXPECT_TRUE(reading(b.rx(), panel_id::kHardwareLine).first.starts_with("HW "));

    // A lamp reads as what it shows.
    const auto lock = reading(b.rx(), panel_id::kSynthLockLamp);
    // Either state will do: what matters is that the lamp is read as a word, with its caption as
    // the description.
    EXPECT_TRUE(lock.first == "On" || lock.first == "Dim") << lock.first;
    EXPECT_EQ(lock.second, "Lock");
}

} // namespace
} // namespace pelmora::test
