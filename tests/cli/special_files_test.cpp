// SPDX-License-Identifier: MIT
// Every command that reads or writes a file, handed each path no file
// command may take: each ends at once with the reason, and nothing is sent.
#include "cli_run.h"
#include "special_paths.h"

#include <fstream>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// A command that takes a file as its last word.
struct FileCommand {
    std::string name;
    // Decides which list of paths the command is tried on. Only the commands that read their file
    // are held to sending nothing.
    bool writes;
    // The command without its file, which the test appends as the last word.
    std::vector<std::string> words;
};

const FileCommand kFileCommands[] = {
    {"ProfileLoadRx", false, {"profile", "load", "rx"}},
    {"ProfileLoadKit", false, {"profile", "load", "kit"}},
    {"Diff", false, {"diff", "rx"}},
    {"ProfileSaveTx", true, {"profile", "save", "tx"}},
    {"ProfileSaveKit", true, {"profile", "save", "kit"}},
};

class SpecialFiles : public CliRun {
protected:
    const SpecialPaths paths;
};

TEST_F(SpecialFiles, EveryFileCommandRefusesEachPathWithItsReasonAndSendsNothing)
{
    for (const FileCommand& command : kFileCommands) {
        for (const SpecialPath& special : command.writes ? paths.unwritable() : paths.unreadable()) {
            SCOPED_TRACE(command.name + " " + special.name);
            // A copy, so that the table's entry is still without a file when the next path is
            // tried.
            std::vector<std::string> words = command.words;
            words.push_back(special.path.string());
            const CliOutcome outcome = simulated(words);
            // Status 2 is what usage errors give and 1 what a failed command gives; a refusal may
            // come either way, so the reason in stderr is the stricter check.
            EXPECT_TRUE(outcome.status == 1 || outcome.status == 2) << outcome.status;
            EXPECT_NE(outcome.err.find(special.reason), std::string::npos) << outcome.err;
            if (!command.writes) {
                EXPECT_EQ(wireWrites().size(), 0U) << "a refused profile sends nothing";
            }
        }
    }
}

TEST_F(SpecialFiles, TheWireLogTakesOnlyARegularFile)
{
    for (const SpecialPath& special : paths.unwritable()) {
        SCOPED_TRACE(special.name);
        const CliOutcome outcome = runCli(clock, {"--simulate", "--sim-state", stateDir.string(),
                                                  "--wire-log", special.path.string(), "rows", "rx"});
        EXPECT_EQ(outcome.status, 1);
        // The whole of stderr is compared, so a second message or a different reason would fail
        // here.
        EXPECT_EQ(outcome.err, "pelmora-cli: cannot write the wire log " + special.path.string() + ": " +
                                   special.reason + "\n");
    }
    // Checked after the loop, once every path has been tried as a log.
    EXPECT_EQ(fileText(paths.dir() / "plain.txt"), "plain\n") << "nothing was written through a symlink";
}

TEST_F(SpecialFiles, ASaveWritesItsOwnTemporaryNotOnePlantedBesideIt)
{
    // The kit round saves over the file that the rx round left. The board name looked for below
    // differs between them, so the second round cannot pass on the first one's file.
    for (const std::string board : {"rx", "kit"}) {
        const CliOutcome save =
            simulated({"profile", "save", board, paths.plantedTemporaryTarget().string()});
        ASSERT_EQ(save.status, 0) << save.err;
        // symlink_status does not follow links: a link at the target would show as a link and not
        // as the file behind it.
        EXPECT_EQ(fs::symlink_status(paths.plantedTemporaryTarget()).type(), fs::file_type::regular);
        EXPECT_NE(fileText(paths.plantedTemporaryTarget()).find("\"board\": \"" + board + "\""),
                  std::string::npos);
        // A save that wrote through the planted temporary would have changed this text.
        EXPECT_EQ(fileText(paths.plantedTemporaryVictim()), SpecialPaths::kVictimText);
    }
}

} // namespace
} // namespace pelmora::test
