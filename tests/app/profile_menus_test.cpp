// SPDX-License-Identifier: MIT
#include "panel/register_diff_dlg.h"
#include "panel_bench.h"
#include "special_paths.h"
#include "ui/icon_view.h"

#include "base/text_format.h"
#include "rx/rx_panel_template.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace pelmora::test {
namespace {

using Lines = std::vector<std::string>;

// The process id keeps test programs running side by side apart, and the test name separates the
// tests of one process. A parameterized test is named like
// "SendsNothingAndNamesTheProblem/UnknownVersion"; its slash becomes a dash, or the name would
// mean a folder within a folder.
std::filesystem::path uniqueFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pelmora-profiles-") + std::to_string(::getpid()) + "-" + info->name();
    std::ranges::replace(name, '/', '-');
    return std::filesystem::temp_directory_path() / name;
}

// The panels and main window on virtual boards, with the files a user would
// choose scripted and the settings kept in a folder of the test's own.
class ProfileMenus : public ::testing::Test {
protected:
    ProfileMenus() : folder(uniqueFolder())
    {
        // Clears what an aborted run with the same process id may have left, so tests that expect
        // an empty settings folder start from one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "settings");
        // Has to come before the bench is built: QSettings objects that already exist keep their
        // old path, and the user's real settings would then be read and written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "settings").string()));
        b = std::make_unique<PanelBench>();
    }
    ~ProfileMenus() override { std::filesystem::remove_all(folder); }

    QString file(const std::string& name) const { return QString::fromStdString((folder / name).string()); }

    // Triggers the first action whose text matches exactly, dots included. FAIL() needs a void
    // function and leaves only this one, so the calling test runs on after the failure is
    // recorded.
    static void trigger(const QList<QAction*>& actions, const QString& text)
    {
        for (QAction* action : actions)
            if (action->text() == text)
                return action->trigger();
        FAIL() << "no entry " << text.toStdString();
    }
    void onPanel(BoardPanel& panel, const QString& text) { trigger(panel.actions(), text); }
    // findChildren() searches all descendants of the main window, so an entry named here needs a
    // text that no other menu below it uses.
    void onMainWindow(const QString& text) { trigger(b->dlg->findChildren<QAction*>(), text); }

    void saveFrom(BoardPanel& panel, const std::string& name)
    {
        // The answer must be waiting before the entry is triggered, because the file dialog is
        // asked for during the trigger.
        b->files.script(file(name));
        onPanel(panel, QStringLiteral("Save Profile..."));
    }
    void loadInto(BoardPanel& panel, const std::string& name)
    {
        b->files.script(file(name));
        onPanel(panel, QStringLiteral("Load Profile..."));
    }

    nlohmann::json read(const std::string& name) const
    {
        // A file that is absent or not JSON makes parse() throw, which fails the test there
        // instead of at a later comparison.
        return nlohmann::json::parse(std::ifstream(folder / name));
    }
    void write(const std::string& name, const nlohmann::json& document) const
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a load reads it.
        std::ofstream(folder / name) << document.dump(2);
    }
    // The status line's; a profile problem opens no box.
    QString lastMessage() const
    {
        // Checked on every call, so this helper does not suit a test in which a prompt is
        // expected. With no message yet it returns an empty string.
        EXPECT_TRUE(b->prompter.asked().empty());
        const auto& messages = b->dlg->statusLine().messages();
        return messages.empty() ? QString() : messages.back().text;
    }

    // Declared before b, so the path is ready when the constructor prepares the folder and builds
    // the bench.
    const std::filesystem::path folder;
    std::unique_ptr<PanelBench> b;
};

TEST_F(ProfileMenus, ASavedProfileLoadedAfterOtherChangesBringsBackTheSameRowsAndFlag)
{
    b->choose(b->rx(), rx_id::kIfAttenList, 9);
    // Override switches automatic band selection off: this is the 0 expected for autoBand in the
    // file and in the "rx auto 0" sent on loading.
    b->click(b->rx(), panel_id::kOverride);
    // The image as hex text, the same form in which the profile stores its rows and the bench
    // reports them, so the three can be compared directly.
    const std::string saved = spacedHex(b->rx().sendImage());
    (void)b->writes();
    saveFrom(b->rx(), "rx.json");
    EXPECT_TRUE(b->writes().empty()); // saving reads nothing and sends nothing
    EXPECT_EQ(read("rx.json")["rows"], saved);
    EXPECT_EQ(read("rx.json")["autoBand"], 0);
    EXPECT_EQ(read("rx.json")["serial"], "RX10231");

    // Moves both the rows and the flag away from the saved state; without this a load that did
    // nothing would pass the checks on the controls.
    b->choose(b->rx(), rx_id::kIfAttenList, 2);
    b->click(b->rx(), rx_id::kNormal);
    (void)b->writes();

    loadInto(b->rx(), "rx.json");
    // One write for the rows, then one for the flag, in that order.
    EXPECT_EQ(b->writes(), (Lines{"rx rows " + saved, "rx auto 0"}));
    EXPECT_EQ(b->rx().control<QComboBox>(rx_id::kIfAttenList)->currentIndex(), 9);
    EXPECT_TRUE(b->rx().control<QRadioButton>(panel_id::kOverride)->isChecked());
    // The band list can be used only in override, so this shows that the loaded flag also reached
    // the controls that depend on it.
    EXPECT_TRUE(b->rx().control<QComboBox>(rx_id::kSynthBandList)->isEnabled());
    // What the chip holds now, read back as Refresh reads it.
    b->click(b->rx(), panel_id::kRefresh);
    // Asked for one chip, the log also holds the reads and their answers. The rows come back equal
    // to the saved text, so the chip itself took them, not just the panel.
    EXPECT_EQ(b->writes(eCT_RX), (Lines{"read rows", "read dirty", "get auto", "rows " + saved, "auto 0"}));
}

// Each path no profile may come from or go to: refused at once with its
// reason on the status line, nothing sent, nothing written through it.
TEST_F(ProfileMenus, EveryPathThatIsNoProfileFileIsRefusedWithItsReason)
{
    const SpecialPaths paths;
    const auto chosen = [&](const SpecialPath& special) {
        b->files.script(QString::fromStdString(special.path.string()));
    };
    (void)b->writes();
    for (const SpecialPath& special : paths.unreadable()) {
        SCOPED_TRACE("load " + special.name);
        chosen(special);
        onPanel(b->rx(), QStringLiteral("Load Profile..."));
        // The leading ": " ties the reason to the end of the load message, which has the form
        // "cannot read <path>: <reason>".
        EXPECT_TRUE(lastMessage().contains(QString::fromStdString(": " + special.reason)))
            << lastMessage().toStdString();
        EXPECT_TRUE(b->writes().empty());
    }
    for (const SpecialPath& special : paths.unwritable()) {
        SCOPED_TRACE("save " + special.name);
        chosen(special);
        onPanel(b->tx(), QStringLiteral("Save Profile..."));
        EXPECT_TRUE(lastMessage().contains(QString::fromStdString(special.reason)))
            << lastMessage().toStdString();
    }
    // Still six bytes long, so no save followed a link to this file and replaced its contents.
    EXPECT_EQ(std::filesystem::file_size(paths.dir() / "plain.txt"), 6U)
        << "nothing was written through a symlink";
}

// The first dialog opens in the home folder, every later one where the last file was chosen.
TEST_F(ProfileMenus, TheFileDialogsRememberTheLastFolder)
{
    // Created beforehand so that the save has a folder to write into.
    std::filesystem::create_directories(folder / "bench");
    b->files.script(file("bench/tx.json"));
    onPanel(b->tx(), QStringLiteral("Save Profile..."));
    // This file does not exist, yet the dialog that asks for it still opens in "bench", the folder
    // of the save before it.
    loadInto(b->rx(), "missing.json");
    // An ASSERT, because the next lines index the list and would read past its end if a dialog had
    // not been asked for.
    ASSERT_EQ(b->files.asked().size(), 2U);
    EXPECT_EQ(b->files.asked()[0], (AskedFile{FileAction::Save, "Save Profile", QDir::homePath()}));
    EXPECT_EQ(b->files.asked()[1], (AskedFile{FileAction::Open, "Load Profile",
                                              QString::fromStdString((folder / "bench").string())}));
    EXPECT_EQ(lastMessage(), "The profile was not loaded: cannot read " + file("missing.json") +
                                 ": no such file or directory");
    // Shows that the remembered folder was written below the test's own folder, as set up by the
    // fixture.
    EXPECT_TRUE(std::filesystem::exists(folder / "settings" / "pelmora" / "pelmora.conf"));
}

TEST_F(ProfileMenus, ACancelledDialogDoesNothing)
{
    // No file is scripted, which stands for a cancelled dialog.
    onPanel(b->rx(), QStringLiteral("Load Profile..."));
    onPanel(b->rx(), QStringLiteral("Save Profile..."));
    EXPECT_TRUE(b->writes().empty());
    EXPECT_EQ(lastMessage(), "");
    // A cancelled dialog must not be remembered either: even the settings file has not been
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "settings"));
}

struct Refusal {
    const char* name;
    // Edits a valid document in place, so each case has just one thing wrong with it.
    std::function<void(nlohmann::json&)> spoil;
    // The part after "The profile was not loaded: ", which the test puts in front.
    QString message;
};

class RefusedProfile : public ProfileMenus, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedProfile, SendsNothingAndNamesTheProblem)
{
    // Starts from a profile the program wrote itself. Anything refused is then due to the
    // spoiling, not to a handmade file that is out of step with the format.
    saveFrom(b->rx(), "rx.json");
    nlohmann::json document = read("rx.json");
    GetParam().spoil(document);
    write("rx.json", document);
    (void)b->writes();
    loadInto(b->rx(), "rx.json");
    EXPECT_TRUE(b->writes().empty());
    EXPECT_EQ(lastMessage(), "The profile was not loaded: " + GetParam().message);
}

// The last two cases separate two checks. iAttenFine = 8 lies outside 0 to 7 and could not match
// the rows either, yet the range is what gets reported. bbShort = 1 is a permitted value, but the
// saved row holds 0, so it fails only in the comparison with the rows.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedProfile,
    ::testing::Values(Refusal{"TransmitterProfile", [](nlohmann::json& d) { d["board"] = "tx"; },
                              "the profile is for the transmitter, not for the receiver"},
                      Refusal{"UnknownVersion", [](nlohmann::json& d) { d["version"] = 2; },
                              "unknown profile format version 2 (this program reads version 1)"},
                      Refusal{"FieldOutOfRange", [](nlohmann::json& d) { d["fields"]["iAttenFine"] = 8; },
                              "field iAttenFine = 8 is out of range (0 to 7)"},
                      Refusal{"FieldsDisagreeWithRows", [](nlohmann::json& d) { d["fields"]["bbShort"] = 1; },
                              "field bbShort = 1 disagrees with the rows, which hold 0 (row 2)"}),
    CaseName{});

TEST_F(ProfileMenus, AKitProfileHoldsBothBoardsAndLoadsTheReceiverFirst)
{
    const std::string rxRows = spacedHex(b->rx().sendImage());
    // Gives the transmitter a setting of its own, so its half of the kit can be told from an
    // untouched panel.
    b->click(b->tx(), tx_id::kFmOn);
    const std::string txRows = spacedHex(b->tx().sendImage());
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Save Kit Profile..."));
    EXPECT_EQ(read("kit.json")["board"], "kit");

    // Both panels are moved off the saved state, so each half of the load has something to
    // restore.
    b->choose(b->rx(), rx_id::kIfAttenList, 4);
    b->click(b->tx(), tx_id::kFmOff);
    (void)b->writes();
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Load Kit Profile..."));
    EXPECT_EQ(b->writes(), (Lines{"rx rows " + rxRows, "rx auto 1", "tx rows " + txRows, "tx auto 1"}));
    EXPECT_TRUE(b->tx().control<QRadioButton>(tx_id::kFmOn)->isChecked());

    // A transmitter part that does not hold stops the receiver's too.
    nlohmann::json document = read("kit.json");
    // The saved row still holds 1 for fmOn, so only the transmitter half contradicts itself; the
    // receiver half stays valid.
    document["tx"]["fields"]["fmOn"] = 0;
    write("kit.json", document);
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Load Kit Profile..."));
    // No "rx rows" either: both halves are checked before the first write, so a bad kit cannot
    // leave just one board changed.
    EXPECT_TRUE(b->writes().empty());
    EXPECT_EQ(lastMessage(),
              "The profile was not loaded: tx: field fmOn = 0 disagrees with the rows, which hold 1 (row 5)");
}

// The panel's diff window, opened (or brought forward) from its menu.
RegisterDiffDlg* openDiffWindow(BoardPanel& panel)
{
    for (QAction* action : panel.actions())
        if (action->text() == QStringLiteral("Register Diff..."))
            action->trigger();
    // Null if no such window came up. The search starts at the panel, so the other panel's diff
    // window is not found by mistake.
    return panel.findChild<RegisterDiffDlg*>();
}

// Runs `inspect` on the diff window, then closes it.
void withDiffWindow(BoardPanel& panel, const std::function<void(RegisterDiffDlg&)>& inspect)
{
    RegisterDiffDlg* diff = openDiffWindow(panel);
    // Returns from this helper alone: `inspect` is then skipped, but the calling test goes on.
    ASSERT_NE(diff, nullptr);
    inspect(*diff);
    diff->accept();
    // Qt holds a deleteLater() back until control returns to the event loop, which does not happen
    // within a test. Delivering the deferred deletions here makes the window really go before the
    // next line looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChild<RegisterDiffDlg*>(), nullptr) << "a closed diff window goes";
}

// Joins each table row into one string: field, the panel's value, the reference's value, register
// row. For example "ifAtten | 15 | 0 | 5" means the panel has 15 where the reference has 0, in row
// 5. Every cell must have an item, even an empty one.
Lines tableRows(const RegisterDiffDlg& diff)
{
    Lines rows;
    auto* table = diff.control<QTableWidget>(RegisterDiffDlg::kTable);
    for (int row = 0; row < table->rowCount(); ++row) {
        std::string line;
        for (int column = 0; column < table->columnCount(); ++column)
            line += (column ? " | " : "") + table->item(row, column)->text().toStdString();
        rows.push_back(line);
    }
    return rows;
}

TEST_F(ProfileMenus, TheDiffWindowTablesWhereThePanelDiffersFromTheReference)
{
    // A fresh panel equals the factory image, so the window starts with an empty table.
    withDiffWindow(b->rx(), [](RegisterDiffDlg& diff) {
        EXPECT_EQ(diff.control<QLabel>(RegisterDiffDlg::kSummary)->text(),
                  "No differences from the factory image.");
        EXPECT_EQ(diff.control<QTableWidget>(RegisterDiffDlg::kTable)->rowCount(), 0);
    });
    b->choose(b->rx(), rx_id::kIfAttenList, 15);
    b->click(b->rx(), panel_id::kOverride);
    (void)b->writes();
    withDiffWindow(b->rx(), [](RegisterDiffDlg& diff) {
        EXPECT_EQ(diff.control<QLabel>(RegisterDiffDlg::kSummary)->text(),
                  "2 differences from the factory image:");
        // autoBand is a flag outside the register rows, so its last cell is empty and the line
        // ends in the separator.
        EXPECT_EQ(tableRows(diff), (Lines{"ifAtten | 15 | 0 | 5", "autoBand | 0 | 1 | "}));
        auto* list = diff.control<QComboBox>(RegisterDiffDlg::kReferenceList);
        list->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the signal is sent by hand.
        emit list->activated(2); // "Gen III default image": no band flag to compare
        // ifAtten differs from this image too. The autoBand line is gone, and a field in row 14
        // that matched the factory image now differs.
        EXPECT_EQ(tableRows(diff), (Lines{"ifAtten | 15 | 0 | 5", "row14Bits1to0 | 1 | 2 | 14"}));
        // The table is what screen readers read: its name, and the text of each cell.
        EXPECT_EQ(diff.control<QTableWidget>(RegisterDiffDlg::kTable)->accessibleName(), "Differences");
        EXPECT_EQ(diff.control<QLabel>(RegisterDiffDlg::kSummary)->accessibleName(), "");
    });
    EXPECT_TRUE(b->writes().empty()); // comparing sends nothing
}

TEST_F(ProfileMenus, TheDiffWindowComparesWithAProfileTheUserChooses)
{
    // Saved before FM is switched on, so the file holds fmOn = 0 and the panel then differs from
    // it in that one field.
    saveFrom(b->tx(), "tx.json");
    b->click(b->tx(), tx_id::kFmOn);
    withDiffWindow(b->tx(), [this](RegisterDiffDlg& diff) {
        auto* list = diff.control<QComboBox>(RegisterDiffDlg::kReferenceList);
        // Does what a user's choice does: changes the index, then sends activated().
        const auto pick = [list](int index) {
            list->setCurrentIndex(index);
            emit list->activated(index);
        };
        pick(3); // "Profile...", cancelled: the list goes back to what the table shows
        // Back to 0, the factory image. Were the list left on "Profile...", it would name a
        // reference the table was not compared with.
        EXPECT_EQ(list->currentIndex(), 0);
        b->files.script(file("tx.json"));
        pick(3);
        EXPECT_EQ(diff.control<QLabel>(RegisterDiffDlg::kSummary)->text(),
                  "1 difference from the profile tx.json:");
        EXPECT_EQ(tableRows(diff), (Lines{"fmOn | 1 | 0 | 5"}));
    });
}

TEST_F(ProfileMenus, TheDiffWindowStaysBesideThePanelAndFollowsItsChanges)
{
    // Kept from before the change, to be put into the chip later as the state a Refresh should
    // find.
    const std::string factoryRows = spacedHex(b->rx().sendImage());
    RegisterDiffDlg* diff = openDiffWindow(b->rx());
    ASSERT_NE(diff, nullptr);
    EXPECT_TRUE(diff->isVisible());
    EXPECT_FALSE(diff->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing waits for it to close";

    b->choose(b->rx(), rx_id::kIfAttenList, 15);
    // No Refresh or reopening lies between the choice and this check: the open window follows the
    // panel at once.
    EXPECT_EQ(tableRows(*diff), (Lines{"ifAtten | 15 | 0 | 5"})) << "the table is never of settings gone";
    // Changes the chip behind the panel's back; the panel, and with it the table, learns of it
    // only through the refresh.
    b->loadChip(eCT_RX, factoryRows); // and a Refresh reads them
    b->refresh(eCT_RX);
    EXPECT_EQ(diff->control<QLabel>(RegisterDiffDlg::kSummary)->text(),
              "No differences from the factory image.");

    (void)b->writes();
    b->dlg->onTimer();
    EXPECT_FALSE(b->writes().empty()) << "the poll goes on while it is open";
    // Asking for the window again gives the same object, so whatever reference the user had chosen
    // in it is not lost to a second window.
    EXPECT_EQ(openDiffWindow(b->rx()), diff);
    EXPECT_EQ(b->rx().findChildren<RegisterDiffDlg*>().size(), 1) << "one window per panel";
}

TEST_F(ProfileMenus, AProfileThatLoadsSaysSoWithItsFileName)
{
    saveFrom(b->rx(), "rx.json");
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Save Kit Profile..."));
    // Both helpers capture `this` and look b up on each call, so they go on working after the
    // bench is replaced further down. back() needs at least one message to be there.
    const auto latest = [this] { return b->dlg->statusLine().messages().back(); };
    const auto icon = [this] {
        return b->dlg->control<IconView>(CPelmoraDlg::kStatusIcon)->accessibleName();
    };

    loadInto(b->rx(), "rx.json");
    EXPECT_EQ(latest().text, "Rx profile loaded from rx.json");
    EXPECT_FALSE(latest().warning);
    EXPECT_EQ(icon(), "Note");
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Load Kit Profile..."));
    EXPECT_EQ(latest().text, "Kit profile loaded from kit.json");

    // The transmitter leaves the bus: its part of the kit never arrives.
    b = std::make_unique<PanelBench>(true,
                                     std::vector<emu::BoardFault>{{1, {emu::FaultKind::Unplug, 60000}}});
    // Brings the clock to the moment of the unplugging without a poll, so the load itself is the
    // first to meet the absent board.
    b->bench->clock.sleepMs(60000);
    b->files.script(file("kit.json"));
    onMainWindow(QStringLiteral("Load Kit Profile..."));
    // Names only Tx: the file was valid and the receiver's half is not reported as lost, so this
    // is a failed delivery and not a refused profile.
    EXPECT_EQ(latest().text, "Kit profile from kit.json did not reach Tx.");
    EXPECT_TRUE(latest().warning);
    EXPECT_EQ(icon(), "Warning");
    // A box is expected here, which is why this test reads the status line through `latest` and
    // not through lastMessage().
    EXPECT_FALSE(b->prompter.asked().empty()) << "the link told its failure first";
}

} // namespace
} // namespace pelmora::test
