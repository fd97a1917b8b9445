// SPDX-License-Identifier: MIT
#include "cli_run.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace pelmora::test {
namespace {

using JournalCommands = CliRun;

// Rows 0 to 14 as `rows` prints them, without row 15.
std::string sentRows(const CliOutcome& rows)
{
    // Fifteen bytes at three characters each, less the space after the last: 44 characters, which
    // leaves off " 00" and the newline.
    return rows.out.substr(0, 15 * 3 - 1);
}

// A change goes to the journal of the board's serial number, read before the
// change; a board that does not give it quietly has the journal of no serial number.
TEST_F(JournalCommands, AChangeLandsInItsBoardsOwnJournal)
{
    const std::filesystem::path journals = stateDir / "journal"; // the virtual boards' own
    const struct {
        std::vector<std::string> words;
        bool silent; // from before the serial-number query on: the save needs no reply
        std::string journal;
        std::string serial;
        std::string change;
    } cases[] = {
        {{"set", "rx", "ifAtten=3"}, false, "RX10231.jsonl", "RX10231", "rows"},
        {{"autoband", "tx", "0"}, false, "TX10232.jsonl", "TX10232", "autoBand"},
        {{"save", "rx"}, true, "no-serial.jsonl", "", "save"},
    };
    for (const auto& c : cases) {
        // Starts each case without journals, so that the list of files below shows this change
        // alone; a directory that does not exist yet is no error.
        std::filesystem::remove_all(journals);
        std::vector<std::string> words = c.words;
        if (c.silent)
            words.insert(words.begin(),
                         {"--sim-fault", "rx:silent@" + std::to_string((clock.nowMs() + 3.0) / 1000)});
        const CliOutcome outcome = simulated(words);
        EXPECT_EQ(outcome.status, 0) << c.journal;
        // Holds for the silent board too: the missing serial gives no warning.
        EXPECT_EQ(outcome.err, "") << c.journal;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(journals))
            files.push_back(entry.path().filename().string());
        // The whole list is compared, so an entry in another board's journal fails as well. With
        // one file expected, the order of the directory does not matter.
        ASSERT_EQ(files, std::vector<std::string>{c.journal});
        std::ifstream journal(journals / c.journal);
        std::string line;
        ASSERT_TRUE(std::getline(journal, line)) << c.journal;
        const auto entry = nlohmann::json::parse(line);
        EXPECT_EQ(entry["serial"], c.serial);
        EXPECT_EQ(entry["change"], c.change);
        // The journal has one JSON entry to a line, so a second line would be a second change.
        EXPECT_FALSE(std::getline(journal, line)) << "one change: " << line;
    }
}

// The board loses a change when it is unplugged and plugged in again; restore sends it
// back once, naming what was lost, and is journalled.
TEST_F(JournalCommands, RestoreSendsBackWhatAReplugLost)
{
    // No save follows, so the board has nothing to bring the change back from.
    ASSERT_EQ(simulated({"set", "rx", "ifAtten=15", "autoBand=0"}).status, 0);
    const std::string changed = sentRows(simulated({"rows", "rx"}));

    // The faults act in the order given, within the run that restores: the board it reads has
    // ifAtten 0 and autoBand 1 again, and only the journal still knows 15 and 0.
    const CliOutcome restore =
        simulated({"--sim-fault", "rx:unplug", "--sim-fault", "rx:replug", "restore", "rx"});
    ASSERT_EQ(restore.status, 0) << restore.err;
    const std::vector<std::string> lines = linesOf(restore.out);
    // A heading and one line for each field lost, from the board's value to the journal's.
    ASSERT_EQ(lines.size(), 3U) << restore.out;
    EXPECT_TRUE(lines[0].starts_with("restored the rows of ")) << lines[0];
    EXPECT_EQ(lines[1], "ifAtten 0 -> 15");
    EXPECT_EQ(lines[2], "autoBand 1 -> 0");
    const std::vector<std::string> writes = wireWrites();
    ASSERT_GE(writes.size(), 2U);
    // The same order as in the first change: rows, then the flag.
    EXPECT_EQ(writes[writes.size() - 2], request(0, "00 02 01 " + changed));
    // Only the start is compared, up to the flag's 00, because the report also carries bytes of
    // the rows sent before it.
    EXPECT_TRUE(writes.back().starts_with(request(0, "00 02 0b 00").substr(0, 17))) << writes.back();

    const CliOutcome again = simulated({"restore", "rx"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out.ends_with("nothing to restore\n")) << again.out;
    EXPECT_EQ(wireWrites().back(), request(0, "00 01 0b")) << "nothing was sent";

    const auto history = nlohmann::json::parse(simulated({"history", "rx", "--json"}).out);
    const struct {
        const char* source;
        const char* change;
        const char* field;
    } entries[] = {
        {"restore", "autoBand", "autoBand"},
        {"restore", "rows", "ifAtten"},
        {"pelmora-cli", "autoBand", "autoBand"},
        {"pelmora-cli", "rows", "ifAtten"},
    };
    ASSERT_EQ(history["entries"].size(), std::size(entries)) << history.dump(1);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const auto& entry = history["entries"][i];
        EXPECT_EQ(entry["source"], entries[i].source) << i;
        EXPECT_EQ(entry["change"], entries[i].change) << i;
        EXPECT_EQ(entry["fields"][0]["field"], entries[i].field) << i;
        // The same rows in all four entries: the flag is no part of them, and the restore brought
        // back just what the first command had sent.
        EXPECT_EQ(entry["rowsAfter"], changed) << i;
    }
}

// Undo sends what the board had before the Nth newest change, as a commit.
TEST_F(JournalCommands, UndoSendsTheStateBeforeTheNthNewestChange)
{
    const CliOutcome factory = simulated({"rows", "rx"});
    ASSERT_EQ(simulated({"set", "rx", "ifAtten=3"}).status, 0);
    const std::string three = sentRows(simulated({"rows", "rx"}));
    ASSERT_EQ(simulated({"set", "rx", "ifAtten=7"}).status, 0);
    // The journal now has three entries, but the save does not count as a change to undo.
    ASSERT_EQ(simulated({"save", "rx"}).status, 0);

    const struct {
        std::vector<std::string> words;
        std::string rows;
        std::string field;
    } steps[] = {
        {{"undo", "rx"}, three, "ifAtten 7 -> 3"},
        {{"undo", "rx", "3"}, sentRows(factory), "ifAtten 3 -> 0"},
    };
    for (const auto& step : steps) {
        std::vector<std::string> words = step.words;
        const CliOutcome undo = simulated(words);
        ASSERT_EQ(undo.status, 0) << undo.err;
        // The first line is a heading. Should the field's line be missing, at() throws instead of
        // reading past the end.
        EXPECT_EQ(linesOf(undo.out).at(1), step.field);
        EXPECT_EQ(sentRows(simulated({"rows", "rx"})), step.rows);
    }
    const CliOutcome history = simulated({"history", "rx"});
    // Two sets, one save and two undos: undoing adds entries and removes none.
    EXPECT_EQ(linesOf(history.out).size(), 5U) << history.out;
    EXPECT_NE(linesOf(history.out).front().find("\tundo\tifAtten 3 -> 0"), std::string::npos) << history.out;

    const CliOutcome tooFar = simulated({"undo", "rx", "9"});
    EXPECT_EQ(tooFar.status, 1);
    // Four and not five, as the save is listed in the history but not counted here.
    EXPECT_NE(tooFar.err.find("the rx journal holds 4 changes, not 9"), std::string::npos) << tooFar.err;
    // Both forms of time are taken, with a space and no zone here, with T and Z below. The first
    // lies before all the entries and keeps the five; the second lies after them and leaves the
    // output empty.
    const CliOutcome since = simulated({"history", "rx", "--since", "2000-01-01 00:00", "--json"});
    EXPECT_EQ(nlohmann::json::parse(since.out)["entries"].size(), 5U);
    EXPECT_EQ(simulated({"history", "rx", "--since", "2999-01-01T00:00:00Z"}).out, "");
}

} // namespace
} // namespace pelmora::test
