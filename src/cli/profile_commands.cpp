// SPDX-License-Identifier: MIT
#include "profile_commands.h"

#include "chip_state.h"
#include "commit_boards.h"
#include "link/code_page.h"
#include "link/controller_session.h"
#include "session/stream_sinks.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace pelmora::cli {
namespace {

// Saves one board's rows and auto band, or both boards', to a profile file, sends such a file
// back, and lists where a board differs from a reference. Each command has two halves: a prepare
// step turns the typed words into CommandArgs and returns any problem as text, then a run step
// works with the session. The run step takes the parsed profile or the reference from those args,
// so the prepare step has to come first.
const BoardProfile& boardOf(const KitProfile& profile, ChipType chip)
{
    return chip == eCT_RX ? profile.rx : profile.tx;
}

// The writable twin, for filling a profile in; a chip other than eCT_RX selects tx in both.
BoardProfile& boardOf(KitProfile& profile, ChipType chip)
{
    return chip == eCT_RX ? profile.rx : profile.tx;
}

// Reads the boards first and writes the file last, so a board that cannot be read leaves a file
// already at that path as it was.
CommandOutput saveProfile(CommandRun& run)
{
    KitProfile profile;
    for (const ChipType chip : boardsOf(run.args)) {
        if (run.args.bothBoards)
            run.messages.setBoard(std::string(boardName(chip)));
        run.session.ReadSerialNumber(chip);
        const std::optional<ChipSettings> state = readChipState(run, chip);
        // Cleared before the check below, so the board's label does not stay on later messages
        // when the read failed.
        run.messages.setBoard({});
        if (!state)
            return {};
        // The serial number text is held in the controller's code page, while the profile keeps it
        // as UTF-8.
        boardOf(profile, chip) = {chip, codePageToUtf8(run.session.serialText(chip)), state->rows,
                                  state->autoBand};
    }
    if (!run.messages.shown().empty())
        return {}; // a failed serial number read leaves no profile either
    const std::string text =
        run.args.bothBoards ? kitProfileText(profile) : boardProfileText(boardOf(profile, run.args.chip));
    if (const Result<Done> written = writeProfileFile(run.args.file, text); !written.value)
        run.messages.show(written.error);
    return {};
}

// Receiver first; a board whose sending failed stops the kit there, and
// its failures are among the messages.
CommandOutput loadProfile(CommandRun& run)
{
    (void)commitBoards(run, boardsOf(run.args), [&run](ChipType chip) {
        const BoardProfile& board = boardOf(run.args.profile, chip);
        return std::optional<ChipSettings>(ChipSettings{board.rows, board.autoBand});
    });
    return {};
}

// Lays out one line of the diff table, its header included: the field padded to 16 columns, the
// value right-aligned in 6, the reference in 11, then two spaces and the rows. A value of 255
// therefore ends at column 22.
std::string tableLine(const std::string& field, const std::string& value, const std::string& reference,
                      const std::string& rows)
{
    std::ostringstream line;
    line << std::left << std::setw(16) << field << std::right << std::setw(6) << value << std::setw(11)
         << reference << "  " << rows;
    std::string text = line.str();
    // Without rows text the two separating spaces would be left at the end of the line.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// For a single board args.chip must be set already, since it picks the parser's board and the half
// of the profile that is filled. Saving returns before the file is touched.
std::string prepareProfile(CommandArgs& args, const std::string& action, const std::string& board,
                           const std::string& file)
{
    args.bothBoards = board == "kit";
    args.profileLoad = action == "load";
    args.file = file;
    if (!args.profileLoad)
        return {};
    const Result<std::string> text = readProfileFile(file);
    if (!text.value)
        return text.error;
    std::string problem;
    if (args.bothBoards) {
        Result<KitProfile> kit = parseKitProfile(*text.value);
        if (kit.value)
            args.profile = *kit.value;
        problem = kit.error;
    } else {
        Result<BoardProfile> one = parseBoardProfile(*text.value, args.chip);
        if (one.value)
            boardOf(args.profile, args.chip) = *one.value;
        problem = one.error;
    }
    // Parse problems get the file name in front; a read error was returned above as it came.
    return problem.empty() ? problem : file + ": " + problem;
}

CommandOutput runProfile(CommandRun& run)
{
    CommandOutput output = run.args.profileLoad ? loadProfile(run) : saveProfile(run);
    // Set after either path, also when the save or load ended early.
    output.json["file"] = run.args.file;
    if (run.args.bothBoards)
        output.json["board"] = "kit";
    return output;
}

// Only the first word counts. No word means the factory image, gen2 and gen3 are matched exactly,
// and anything else is taken as a profile file.
std::string prepareDiff(CommandArgs& args, const std::vector<std::string>& words)
{
    const std::string word = words.empty() ? std::string() : words.front();
    // A word that looks like a file is read, so that what is wrong with it has its reason.
    const bool looksLikeFile = word.find_first_of("/.") != std::string::npos;
    if (word.empty()) {
        args.reference = factoryReference(args.chip);
    } else if (word == "gen2" || word == "gen3") {
        args.reference =
            generationReference(args.chip, word == "gen2" ? BoardGeneration::Gen2 : BoardGeneration::Gen3);
    } else if (std::error_code unknown;
               !looksLikeFile && !std::filesystem::exists(word, unknown) && !unknown) {
        // A bare word such as gen4 ends here when no such file exists; gen4.txt has a dot, so it
        // goes on to the read and fails with that reason.
        return "'" + word + "' is neither gen2, gen3 nor a profile file";
    } else {
        const Result<std::string> text = readProfileFile(word);
        if (!text.value)
            return text.error;
        const Result<BoardProfile> profile = parseBoardProfile(*text.value, args.chip);
        if (!profile.value)
            return word + ": " + profile.error;
        // The word as typed becomes the reference's name, which runDiff prints and puts in the
        // JSON.
        args.reference = profileReference(*profile.value, word);
    }
    return {};
}

CommandOutput runDiff(CommandRun& run)
{
    const std::optional<ChipSettings> state = readChipState(run, run.args.chip);
    if (!state)
        return {};
    const RegisterReference& reference = run.args.reference;
    const std::vector<FieldDifference> differences =
        registerDiff(run.args.chip, state->rows, state->autoBand, reference);
    CommandOutput output;
    output.json["reference"] = reference.name;
    // Made an array up front, so that a board without differences gives [] and not a missing key.
    output.json["differences"] = nlohmann::json::array();
    if (differences.empty())
        output.lines.push_back("no differences from the " + reference.name);
    else
        output.lines.push_back(tableLine("field", "value", "reference", "rows"));
    for (const FieldDifference& difference : differences) {
        output.lines.push_back(tableLine(difference.field, std::to_string(difference.value),
                                         std::to_string(difference.reference), rowsText(difference)));
        output.json["differences"].push_back({{"field", difference.field},
                                              {"value", difference.value},
                                              {"reference", difference.reference},
                                              {"rows", difference.rows}});
    }
    return output;
}

} // namespace pelmora::cli
