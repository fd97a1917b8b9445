// SPDX-License-Identifier: MIT
// The change journal of the program: every change the windows send lands in
// the board's journal with who sent it; a journal that cannot be written is
// a word on the status line, and the kit is still controlled.
#include "app/app_remote_kit.h"
#include "journal/journal_store.h"
#include "panel_bench.h"
#include "regedit/register_editor.h"
#include "regedit/register_editor_template.h"
#include "rx/rx_panel_template.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

class JournalSources;

remote::RemotePortSettings anyFreePort()
{
    remote::RemotePortSettings settings;
    settings.listen.port = 0; // the system picks one
    return settings;
}

struct SourceCase {
    const char* name;
    std::function<void(JournalSources&)> act;
    ChipType chip;      // the board whose newest change is looked at
    const char* source; // as the journal names it
    // The field it changed, where one alone changes; what the chip held
    // before is known from the panel's read-back.
    const char* field = "";
};

// Both boards started with a journal of their own, and the remote port served.
class JournalSources : public ::testing::TestWithParam<SourceCase> {
public:
    JournalSources()
        : dir(fs::temp_directory_path() / ("pelmora-journal-" + std::to_string(::getpid()))),
          b(true, {}, anyFreePort(), std::nullopt, dir / "journal")
    {
        fs::create_directories(dir); // for the profile
    }
    ~JournalSources() override { fs::remove_all(dir); }

    // The board's newest change, from its own journal.
    std::optional<JournalEntry> newest(ChipType chip) const
    {
        const auto entries = JournalStore(dir / "journal").read(b.dlg->session().serialText(chip));
        EXPECT_EQ(entries.error, "");
        if (!entries.value)
            return std::nullopt;
        for (auto entry = entries.value->rbegin(); entry != entries.value->rend(); ++entry)
            if (entry->chip == chip)
                return *entry;
        return std::nullopt;
    }

    // A change on the receiver's panel, from whatever the chip held.
    void changeRxAtten()
    {
        const int shown = b.rx().control<QComboBox>(rx_id::kIfAttenList)->currentIndex();
        b.choose(b.rx(), rx_id::kIfAttenList, shown == 3 ? 4 : 3);
    }

    void profileAction(const QString& entry)
    {
        b.files.script(QString::fromStdString((dir / "rx.json").string()));
        for (QAction* action : b.rx().actions())
            if (action->text() == entry)
                return action->trigger();
        FAIL() << "no entry " << entry.toStdString();
    }

    void transferFactoryRows()
    {
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<RegisterEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->control<QPushButton>(regedit_id::kGen3Defaults)->click();
            editor->control<QPushButton>(regedit_id::kTransfer)->click();
            editor->reject();
        });
        b.click(b.rx(), panel_id::kAdvanced);
    }

    void remoteRowsToTx()
    {
        SendImage rows = b.tx().sendImage();
        rows[5] ^= 0x10; // a bit of the LNA settings
        AppRemoteKit& kit = *b.dlg->remoteKit();
        kit.whenLinksFree([&kit, rows](bool free) {
            ASSERT_TRUE(free);
            EXPECT_TRUE(kit.writeRows(eCT_TX, rows).value);
        });
    }

    const fs::path dir;
    PanelBench b;
};

TEST_P(JournalSources, AChangeLandsInItsBoardsJournalWithItsSource)
{
    const SourceCase& c = GetParam();
    c.act(*this);
    const std::optional<JournalEntry> entry = newest(c.chip);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(sourceName(entry->source), c.source);
    if (*c.field != '\0') {
        ASSERT_EQ(entry->fields.size(), 1U);
        EXPECT_EQ(entry->fields[0].field, c.field);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, JournalSources,
    ::testing::Values(
        SourceCase{"panel", [](JournalSources& run) { run.changeRxAtten(); }, eCT_RX, "panel", "ifAtten"},
        SourceCase{"registerEditorTransfer", [](JournalSources& run) { run.transferFactoryRows(); }, eCT_RX,
                   "editor"},
        SourceCase{"normalOpConstants",
                   [](JournalSources& run) {
                       run.changeRxAtten();
                       run.b.click(run.b.rx(), panel_id::kNormalOpConstants);
                   },
                   eCT_RX, "normal-op-constants"},
        SourceCase{"profileLoad",
                   [](JournalSources& run) {
                       run.profileAction(QStringLiteral("Save Profile..."));
                       run.changeRxAtten();
                       run.profileAction(QStringLiteral("Load Profile..."));
                   },
                   eCT_RX, "profile", "ifAtten"},
        // The receiver's own send is the panel's; the transmitter follows.
        SourceCase{"syncedChannel",
                   [](JournalSources& run) {
                       run.b.click(run.b.rx(), panel_id::kSync);
                       run.b.click(run.b.rx(), panel_id::kPlan11aj);
                       run.b.choose(run.b.rx(), panel_id::kSynthFreqList, 3);
                   },
                   eCT_TX, "sync"},
        SourceCase{"remoteCommand", [](JournalSources& run) { run.remoteRowsToTx(); }, eCT_TX, "remote"}),
    CaseName{});

// The start-up Refresh sends back what it read: no change, so no entry.
TEST_F(JournalSources, AStartUpIsNoChange)
{
    for (const ChipType chip : {eCT_RX, eCT_TX})
        EXPECT_FALSE(newest(chip).has_value()) << sourceName(newest(chip)->source);
}

// The journal's place is a file: the first change says so on the status line,
// once, never in a box, and every change still goes to the chip.
TEST(JournalFailure, AnUnwritableJournalIsToldOnceOnTheStatusLineAndControlGoesOn)
{
    const fs::path taken = fs::temp_directory_path() / ("pelmora-journal-file-" + std::to_string(::getpid()));
    std::ofstream(taken) << "not a directory\n";
    {
        PanelBench b(true, {}, std::nullopt, std::nullopt, taken);
        for (const int index : {3, 4}) {
            b.choose(b.rx(), rx_id::kIfAttenList, index);
            const std::vector<std::string> writes = b.writes(ChipType(eCT_RX));
            ASSERT_EQ(writes.size(), 2U);
            EXPECT_TRUE(writes[0].starts_with("rows ")) << writes[0];
            EXPECT_TRUE(writes[1].starts_with("auto ")) << writes[1];
        }
        const auto& messages = b.dlg->statusLine().messages();
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_TRUE(messages.front().text.startsWith(
            QStringLiteral("The change journal cannot be written (cannot create ")))
            << messages.front().text.toStdString();
        EXPECT_TRUE(messages.front().warning);
        EXPECT_TRUE(b.prompter.asked().empty());
    }
    fs::remove(taken);
}

} // namespace
} // namespace pelmora::test
