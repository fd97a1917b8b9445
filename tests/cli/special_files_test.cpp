// SPDX-License-Identifier: MIT
// Every command that reads or writes a file, handed each path no file
// command may take: each ends at once with the reason, and nothing is sent.
#include "cli_run.h"
#include "special_paths.h"

#include <fstream>
#include <functional>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

struct FileCommand {
    std::string name;
    bool writes;
    std::function<std::vector<std::string>(const std::string&)> words;
};

const FileCommand kFileCommands[] = {
    {"ProfileLoadRx", false,
     [](const std::string& p) {
         return std::vector<std::string>{"profile", "load", "rx", p};
     }},
    {"ProfileLoadKit", false,
     [](const std::string& p) {
         return std::vector<std::string>{"profile", "load", "kit", p};
     }},
    {"Diff", false,
     [](const std::string& p) {
         return std::vector<std::string>{"diff", "rx", p};
     }},
    {"ProfileSaveTx", true,
     [](const std::string& p) {
         return std::vector<std::string>{"profile", "save", "tx", p};
     }},
    {"ProfileSaveKit", true,
     [](const std::string& p) {
         return std::vector<std::string>{"profile", "save", "kit", p};
     }},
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
            const CliOutcome outcome = simulated(command.words(special.path.string()));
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
        EXPECT_EQ(outcome.err, "pelmora-cli: cannot write the wire log " + special.path.string() + ": " +
                                   special.reason + "\n");
    }
    EXPECT_EQ(fileText(paths.dir() / "plain.txt"), "plain\n") << "nothing was written through a symlink";
}

TEST_F(SpecialFiles, ASaveWritesItsOwnTemporaryNotOnePlantedBesideIt)
{
    for (const std::string board : {"rx", "kit"}) {
        const CliOutcome save =
            simulated({"profile", "save", board, paths.plantedTemporaryTarget().string()});
        ASSERT_EQ(save.status, 0) << save.err;
        EXPECT_EQ(fs::symlink_status(paths.plantedTemporaryTarget()).type(), fs::file_type::regular);
        EXPECT_NE(fileText(paths.plantedTemporaryTarget()).find("\"board\": \"" + board + "\""),
                  std::string::npos);
        EXPECT_EQ(fileText(paths.plantedTemporaryVictim()), SpecialPaths::kVictimText);
    }
}

} // namespace
} // namespace pelmora::test
