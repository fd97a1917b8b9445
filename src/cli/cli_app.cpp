// SPDX-License-Identifier: MIT
#include "cli_app.h"

#include "base/clock.h"
#include "base/result.h"
#include "base/sinks.h"
#include "base/text_format.h"
#include "board_commands.h"
#include "commit_boards.h"
#include "field_args.h"
#include "journal/journal.h"
#include "journal/journal_time.h"
#include "link/controller_session.h"
#include "link/discovery_report.h"
#include "name_match.h"
#include "output_check.h"
#include "profile_commands.h"
#include "row_bytes.h"
#include "server_run.h"
#include "session/session_options.h"
#include "session/session_resources.h"
#include "session/stream_sinks.h"
#include "session/version.h"
#include "telemetry/wall_time.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace pelmora::cli {

namespace {

// The command arguments as the parser leaves them; only one command runs.
struct CommandLine {
    std::string board;
    std::string action; // profile: save or load
    std::vector<std::string> rowArgs;
    std::optional<std::uint8_t> autoBand;
    std::vector<std::string> words; // hex bytes, assignments, plan and index, a file or a reference
    WatchArgs watch;
    std::string listen; // serve
    std::vector<std::string> allowed;
    std::size_t maxClients = remote::kDefaultMaxClients;
    std::string since; // history
    int count = 1;     // undo
};

struct Words {
    const char* name;
    const char* description;
    std::size_t count; // 0: one or more
    bool required = true;
};

// The words after the board, by the command's arguments.
std::optional<Words> wordsOf(CommandArguments arguments)
{
    switch (arguments) {
    case CommandArguments::BoardAndHex:
        return Words{"rows", "Rows 0 to 14 (15 hex bytes) or 0 to 15 as pelmora-cli rows prints them", 0};
    case CommandArguments::BoardAndAssignments:
        return Words{"fields", "FIELD=VALUE ...: field names as decode prints them, or autoBand", 0};
    case CommandArguments::BoardsAndChannel:
        return Words{"channel",
                     "A FREQUENCY in GHz (60.48 or 60.48GHz) that a plan's list holds, or PLAN (wigig, 11aj, "
                     "540, 500) and the channel's INDEX in its list",
                     2, false};
    case CommandArguments::BoardAndGeneration:
        return Words{"generation", "gen2 or gen3: the board generation whose image to print", 1};
    case CommandArguments::ActionBoardAndFile:
        return Words{"file", "The profile's JSON file", 1};
    case CommandArguments::BoardAndReference:
        return Words{"reference",
                     "gen2 or gen3 (a generation's default image) or a profile file; the board's factory "
                     "image when left out",
                     1, false};
    default:
        return std::nullopt;
    }
}

// A command's help lists the tool's options that apply to it; they may stand
// before or after the command. The device options mean nothing to a command
// that needs no controller.
void addOptionHelp(const CLI::App& app, CLI::App& sub, bool needsController)
{
    sub.footer([&app, needsController] {
        const std::vector<const CLI::Option*> options = app.get_options([&](const CLI::Option* option) {
            return option != app.get_help_ptr() && option != app.get_version_ptr() &&
                   (needsController || option->get_group() != kSessionGroup);
        });
        return CLI::Formatter().make_group("Options (before or after the command)", false, options);
    });
}

CLI::App* addCommand(CLI::App& app, const Command& command, CommandLine& line)
{
    CLI::App* sub = app.add_subcommand(std::string(command.name), std::string(command.summary));
    addOptionHelp(app, *sub, command.offline == nullptr);
    if (command.arguments == CommandArguments::None)
        return sub;
    if (command.arguments == CommandArguments::Watch) {
        sub->add_option("--interval", line.watch.intervalMs, "Milliseconds from one poll to the next")
            ->type_name("MS")
            ->check(CLI::Range(1, 24 * 3600 * 1000))
            ->capture_default_str();
        sub->add_option("--count", line.watch.count,
                        "Polls of the boards before stopping; 0 runs until stopped")
            ->type_name("N")
            ->check(CLI::Range(0, 1'000'000'000))
            ->capture_default_str();
        sub->add_flag("--csv", line.watch.csv, "CSV lines with a header, as the program's telemetry log");
        return sub;
    }
    if (command.arguments == CommandArguments::Serve) {
        sub->add_option("--listen", line.listen,
                        "ADDR:PORT to listen on (default 127.0.0.1:5025, loopback only; port 0: a free one)")
            ->type_name("ADDR:PORT");
        sub->add_option("--allow", line.allowed,
                        "Let clients in from this network too (loopback clients always may); repeatable")
            ->type_name("ADDR/PREFIX")
            ->allow_extra_args(false);
        sub->add_option("--max-clients", line.maxClients, "Clients served at once")
            ->type_name("N")
            ->check(CLI::Range(1, 64))
            ->capture_default_str();
        return sub;
    }
    if (command.arguments == CommandArguments::ActionBoardAndFile) {
        sub->add_option("action", line.action, "save or load")
            ->required()
            ->check(CLI::IsMember({"save", "load"}));
        sub->add_option("board", line.board, "rx (receiver), tx (transmitter) or kit (both)")
            ->required()
            ->check(CLI::IsMember({"rx", "tx", "kit"}));
    } else if (command.arguments == CommandArguments::BoardsAndChannel)
        // Checked with the words after it: without any, the plans are listed.
        sub->add_option("board", line.board, "rx (receiver), tx (transmitter) or both");
    else
        sub->add_option("board", line.board, "rx (receiver) or tx (transmitter)")
            ->required()
            ->check(CLI::IsMember({"rx", "tx"}, CLI::ignore_case));
    if (const auto words = wordsOf(command.arguments)) {
        CLI::Option* option =
            sub->add_option(words->name, line.words, words->description)->required(words->required);
        if (command.arguments == CommandArguments::BoardsAndChannel)
            option->expected(1, static_cast<int>(words->count)); // a frequency, or a plan and an index
        else if (words->count > 0)
            option->expected(static_cast<int>(words->count));
    }
    if (command.arguments == CommandArguments::BoardAndRows)
        sub->add_option("rows", line.rowArgs,
                        "Rows 0 to 14: 15 hex bytes, separate or in one quoted argument; a 16th (row 15, "
                        "read-only), as rows prints it, is not written")
            ->required();
    if (command.arguments == CommandArguments::BoardAndSince)
        sub->add_option(
               "--since", line.since,
               "Only changes from this time on: 2026-03-01T12:00:00Z (UTC), or 2026-03-01 12:00[:SS] "
               "(local time)")
            ->type_name("TIME");
    if (command.arguments == CommandArguments::BoardAndCount)
        sub->add_option("N", line.count, "Which change: 1 the newest (the default), 2 the one before ...")
            ->check(CLI::Range(1, 1'000'000));
    if (command.arguments == CommandArguments::BoardAndOptionalBit)
        sub->add_option_function<int>(
               "value", [&line](int value) { line.autoBand = static_cast<std::uint8_t>(value); },
               "0 or 1: the value to set")
            ->check(CLI::Range(0, 1));
    return sub;
}

// Checks what the parser could not: the bytes of a write, and commands that
// only make sense on virtual boards.
Result<CommandArgs> checkArgs(const Command& command, const CommandLine& line, const SessionOptions& options)
{
    if (command.needsSimulation && !options.simulate)
        return {std::nullopt,
                std::string(command.name) + " needs --simulate: a real board is power-cycled by hand"};
    CommandArgs args;
    args.chip = line.board == "tx" ? eCT_TX : eCT_RX;
    args.autoBand = line.autoBand;
    args.bothBoards = line.board == "both";
    args.watch = line.watch;
    args.count = line.count;
    if (!line.since.empty()) {
        args.since = parseTimeArgument(line.since);
        if (!args.since)
            return {std::nullopt,
                    "--since: '" + line.since +
                        "' is no time: give 2026-03-01T12:00:00Z (UTC) or 2026-03-01 12:00[:SS] "
                        "(local time)"};
    }
    if (command.arguments == CommandArguments::BoardAndRows) {
        const auto rows = parseRowBytes(line.rowArgs);
        if (!rows.value)
            return {std::nullopt, rows.error};
        args.rows = *rows.value;
    }
    if (command.arguments == CommandArguments::BoardAndHex) {
        auto image = parseHexBytes(line.words);
        if (!image.value)
            return {std::nullopt, image.error};
        if (image.value->size() != kRowCount && image.value->size() != kRowImageSize)
            return {std::nullopt, std::string(command.name) +
                                      " takes 15 or 16 hex bytes (rows 0 to 14 or 15), got " +
                                      std::to_string(image.value->size())};
        args.image = std::move(*image.value);
    }
    if (command.arguments == CommandArguments::BoardAndAssignments) {
        auto assignments = parseAssignments(args.chip, line.words);
        if (!assignments.value)
            return {std::nullopt, assignments.error};
        args.assignments = std::move(*assignments.value);
    }
    if (command.arguments == CommandArguments::BoardAndGeneration) {
        const std::string& generation = line.words.at(0);
        if (generation != "gen2" && generation != "gen3")
            return {std::nullopt, "unknown board generation '" + generation + "' (expected gen2 or gen3)"};
        args.generation = generation == "gen2" ? BoardGeneration::Gen2 : BoardGeneration::Gen3;
    }
    if (command.arguments == CommandArguments::BoardsAndChannel && !line.board.empty()) {
        const std::array<std::string_view, 3> boards{"rx", "tx", "both"};
        const NameMatch board = matchName(line.board, boards);
        if (!board.name)
            return {std::nullopt, "'" + line.board + "' is not rx, tx or both" + didYouMean(board.nearest) +
                                      " (channel BOARD FREQUENCY, or channel BOARD PLAN INDEX)"};
        args.chip = *board.name == "tx" ? eCT_TX : eCT_RX;
        args.bothBoards = *board.name == "both";
        if (line.words.empty())
            return {std::nullopt, "channel " + std::string(*board.name) +
                                      " needs a frequency (60.48 or 60.48GHz), or a plan and an index "
                                      "(pelmora-cli channel lists them)"};
        const auto channel = parseChannel(line.words);
        if (!channel.value)
            return {std::nullopt, channel.error};
        args.channel = *channel.value;
    }
    if (command.arguments == CommandArguments::ActionBoardAndFile)
        if (std::string problem = prepareProfile(args, line.action, line.board, line.words.at(0));
            !problem.empty())
            return {std::nullopt, problem};
    if (command.arguments == CommandArguments::BoardAndReference)
        if (std::string problem = prepareDiff(args, line.words); !problem.empty())
            return {std::nullopt, problem};
    if (command.arguments == CommandArguments::Serve) {
        auto settings = remote::parsePortSettings(line.listen, line.allowed, line.maxClients, "--listen");
        if (!settings.value)
            return {std::nullopt, settings.error};
        args.serve = std::move(*settings.value);
    }
    return {args, {}};
}

// Whether the command's words name the boards it works on.
bool namesBoards(CommandArguments arguments)
{
    return arguments != CommandArguments::None && arguments != CommandArguments::Watch &&
           arguments != CommandArguments::Serve;
}

// Device texts may hold any byte: the document is kept to ASCII so no
// control character reaches a terminal, and never fails on a bad byte.
std::string jsonText(const nlohmann::json& document, int indent = 2)
{
    return document.dump(indent, ' ', true, nlohmann::json::error_handler_t::replace);
}

// What a failed run tells a script: the messages, one text of them, and the exit status.
nlohmann::json errorJson(const std::vector<std::string>& errors, int status)
{
    std::string message;
    for (const std::string& error : errors)
        message += (message.empty() ? "" : "; ") + error;
    return {{"ok", false}, {"message", message}, {"status", status}, {"errors", errors}};
}

// A run that ends before any command runs: a line for people, and with
// --json a document for scripts too.
int failedRun(std::ostream& out, std::ostream& err, bool json, int status, const std::string& message)
{
    err << kMessagePrefix << message
        << (status == kExitUsage ? "\nRun with --help for more information." : "") << '\n';
    if (json)
        out << jsonText(errorJson({message}, status)) << '\n';
    return status;
}

// --json, wherever it stands, before the parser has had its say.
bool asksForJson(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
        if (std::string_view(argv[i]) == "--json")
            return true;
    return false;
}

// The parser's complaint in a person's words: a word that is no command or
// option, with the nearest names; what a missing argument should be.
std::string parseProblem(const CLI::App& app, const std::vector<CLI::App*>& subcommands,
                         const CLI::ParseError& error)
{
    const auto chosen = std::ranges::find_if(subcommands, [](const CLI::App* sub) { return sub->parsed(); });
    const CLI::App* sub = chosen == subcommands.end() ? nullptr : *chosen;
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        // An unknown option is the likelier slip than the word after it.
        const std::vector<std::string> extras = app.remaining(true);
        const auto unknown =
            std::ranges::find_if(extras, [](const std::string& w) { return w.starts_with("--"); });
        const std::string word = unknown != extras.end() ? *unknown
                                 : extras.empty()        ? std::string()
                                                         : extras.front();
        std::vector<std::string> names;
        if (word.starts_with("--")) {
            for (const CLI::App* scope : {&app, sub})
                if (scope != nullptr)
                    for (const CLI::Option* option : scope->get_options())
                        for (const std::string& name : option->get_lnames())
                            names.push_back("--" + name);
        } else if (sub == nullptr && !word.empty())
            for (const CLI::App* command : subcommands)
                names.push_back(command->get_name());
        else
            return what;
        const std::vector<std::string_view> views(names.begin(), names.end());
        const std::string kind = word.starts_with("--") ? "an option" : "a command";
        return "'" + word + "' is not " + kind + didYouMean(matchName(word, views).nearest) +
               " (pelmora-cli " + (sub && word.starts_with("--") ? sub->get_name() + " " : "") +
               "--help lists them)";
    }
    if (sub != nullptr && (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr ||
                           dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr))
        for (const CLI::Option* option : sub->get_options())
            if (option->get_positional() && what.starts_with(option->get_name()))
                return option->get_name() + " is required: " + option->get_description();
    return what;
}

void printWarnings(SessionResources& resources, std::ostream& err)
{
    for (const auto& warning : resources.takeWarnings())
        err << kMessagePrefix << "warning: " << warning << '\n';
}

void printOutput(const Command& command, const CommandArgs& args, const CommandOutput& output,
                 const StreamMessageSink& messages, bool json, std::ostream& out)
{
    const std::vector<std::string>& errors = messages.shown();
    if (command.streams) {
        // Its lines are out already, its failures on the error stream; a
        // script reading its JSON lines gets the failure as a last line.
        if (json && !errors.empty())
            out << jsonText(errorJson(errors, kExitFailed), -1) << '\n';
        return;
    }
    if (!json) {
        // After a failure the values are whatever the command set hands on then; not worth printing.
        if (errors.empty())
            for (const auto& line : output.lines)
                out << line << '\n';
        return;
    }
    nlohmann::json document = {{"command", command.name}, {"ok", errors.empty()}};
    if (namesBoards(command.arguments))
        document["board"] = args.bothBoards ? "both" : boardName(args.chip);
    if (errors.empty())
        document.update(output.json);
    else
        document.update(errorJson(errors, kExitFailed));
    if (!messages.warnings().empty())
        document["warnings"] = messages.warnings();
    out << jsonText(document) << '\n';
}

// A journal that cannot be written does not fail the command that sent the
// change: its message is a warning.
class JournalWarning final : public MessageSink {
public:
    explicit JournalWarning(StreamMessageSink& messages) : m_messages(messages) {}
    void show(const std::string& text) override
    {
        m_messages.setWarning(true);
        m_messages.show(text);
        m_messages.setWarning(false);
    }

private:
    StreamMessageSink& m_messages;
};

// Why boards the command needs are missing: each one, then what discovery saw.
void showMissingBoards(const std::vector<ChipType>& chips, ControllerSession& session,
                       SessionResources& resources, StreamMessageSink& messages)
{
    bool missing = false;
    for (const ChipType chip : chips) {
        if (session.present(chip))
            continue;
        missing = true;
        messages.show(strprintf("no %s controller found among the HID devices with vendor id %04x",
                                std::string(controllerName(chip)).c_str(), resources.vendorId()));
    }
    if (missing)
        for (const std::string& finding :
             discoveryFindings(session.discoveryReport(), session.choice(), resources.vendorId()))
            messages.show(finding);
}

// Reads the serial numbers that name the boards' journals. A board that does
// not give its own keeps its changes in the journal of no serial number; that
// fails no command, so the read's messages are kept from the user.
void readJournalSerials(const std::vector<ChipType>& chips, ControllerSession& session,
                        RoutedMessageSink& routed)
{
    const RoutedMessageSink::Capture quiet(routed);
    for (const ChipType chip : chips)
        if (session.present(chip))
            (void)session.ReadSerialNumber(chip); // its text is what the journal asks for
}

int runCommand(const Command& command, const CommandArgs& args, SessionResources& resources,
               const ControllerChoice& choice, bool json, std::ostream& out, std::ostream& err)
{
    StreamMessageSink messages(err, kMessagePrefix);
    RoutedMessageSink routed(messages);
    JournalWarning journalWarning(messages);
    LinkContext context = resources.linkContext(routed);
    const WallTime wallTime(resources.clock(),
                            WallTime::systemUnixMs() - std::llround(resources.clock().nowMs()));
    const ControllerSession* serials = nullptr;
    const Result<std::filesystem::path> journalDir = journalDirectory(resources.simulationState());
    std::optional<Journal> journal;
    if (journalDir.value) {
        journal.emplace(
            JournalStore(*journalDir.value), wallTime, journalWarning,
            // The serial number the session has read; a board that gave
            // none has the journal of no serial number.
            [&serials](ChipType chip) { return serials->serialText(chip); }, ChangeSource::Cli);
        context.changes = &*journal;
    }
    ControllerSession session(resources.backend(), context, resources.vendorId());
    serials = &session;
    session.setChoice(choice);
    // What discovery shows is a warning: the status is the command's own.
    messages.setWarning(true);
    if (command.survey)
        session.surveyControllers();
    else
        session.DetectControllers();
    messages.setWarning(false);
    CommandOutput output;
    if (namesBoards(command.arguments)) {
        // A serial number that matches nothing is an error even when the
        // other board is the one asked for: the user meant a kit.
        for (const std::string& unmet : unmetChoices(session.discoveryReport(), choice))
            messages.show(unmet);
        // A command that does without its board only warns of it.
        messages.setWarning(command.boardOptional);
        if (messages.shown().empty())
            showMissingBoards(boardsOf(args), session, resources, messages);
        messages.setWarning(false);
    }
    if (command.arguments == CommandArguments::Watch) {
        // It watches the boards there are: one missing is a warning, both an error.
        messages.setWarning(session.present(eCT_RX) || session.present(eCT_TX));
        showMissingBoards({eCT_RX, eCT_TX}, session, resources, messages);
        messages.setWarning(false);
    }
    if (messages.shown().empty()) {
        if (journal && command.usesJournal != nullptr && command.usesJournal(args))
            readJournalSerials(namesBoards(command.arguments) ? boardsOf(args) : std::vector{eCT_RX, eCT_TX},
                               session, routed);
        CommandRun run{
            session,         resources, messages, routed, args, out, err, json, journal ? &*journal : nullptr,
            journalDir.error};
        output = command.run(run);
    }
    // A state the virtual boards could not save is lost with this run: the command failed.
    for (const auto& error : resources.takeErrors())
        messages.show(error);
    printWarnings(resources, err);
    printOutput(command, args, output, messages, json, out);
    return messages.shown().empty() ? kExitOk : kExitFailed;
}

// The commands `keep` holds for, by name.
std::string commandNames(bool (*keep)(const Command&) = [](const Command&) { return true; })
{
    std::string names;
    for (const Command& command : commands())
        if (keep(command))
            names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

bool givenAny(const CLI::App& app, const char* group)
{
    return !app.get_options([group](const CLI::Option* option) {
                   return option->get_group() == group && option->count() > 0;
               })
                .empty();
}

// A command on the boards of the server at `where` (pelmora --remote or
// pelmora-cli serve) instead of the controllers, printed as it prints here.
int runThroughServer(const Command& command, const CommandArgs& args, const remote::ListenAddress& where,
                     bool json, std::ostream& out, std::ostream& err)
{
    StreamMessageSink messages(err, kMessagePrefix);
    RemoteClient client;
    CommandOutput output;
    if (const std::string why = client.connect(where, kConnectDeadline); !why.empty())
        messages.show("cannot reach the Pelmora remote port at " + where.text() + ": " + why +
                      " (start pelmora --remote or pelmora-cli serve)");
    else {
        ServerRun run{client, messages, args, where.text()};
        output = command.throughServer(run);
    }
    printOutput(command, args, output, messages, json, out);
    return messages.shown().empty() ? kExitOk : kExitFailed;
}

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Clock& clock)
{
    CLI::App app{"Runs one command on the radio kit's receiver (rx) or transmitter (tx) controller.",
                 "pelmora-cli"};
    // Global options may follow the command too: pelmora-cli rows rx --json.
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("pelmora-cli ") + kPelmoraVersion);
    app.footer("Exit status: 0 done, 1 the device or the system failed, or the output was lost (the messages "
               "say why), 2 usage error or a fault of the tool itself.");
    SessionOptions options;
    addSessionOptions(app, options);
    bool json = false;
    app.add_flag("--json", json, "Print the result as one JSON document");
    std::optional<std::string> connect;
    app.add_option_function<std::string>(
           "--connect", [&connect](const std::string& address) { connect = address; },
           "Run the command through the remote port of a running pelmora --remote or pelmora-cli serve "
           "at ADDR:PORT (default 127.0.0.1:5025) instead of opening the controllers")
        ->expected(0, 1)
        ->type_name("[ADDR:PORT]");

    CommandLine line;
    std::vector<CLI::App*> subcommands;
    for (const Command& command : commands())
        subcommands.push_back(addCommand(app, command, line));

    // Commands match in any case: Status is status.
    for (CLI::App* sub : subcommands)
        sub->ignore_case();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(error, out, err); // --help, --version
        return failedRun(out, err, asksForJson(argc, argv), kExitUsage,
                         parseProblem(app, subcommands, error));
    }
    const auto usageError = [&](const std::string& message) {
        return failedRun(out, err, json, kExitUsage, message);
    };

    const auto chosen = std::ranges::find_if(subcommands, [](const CLI::App* sub) { return sub->parsed(); });
    if (chosen == subcommands.end())
        return usageError("no command given (one of " + commandNames() + ")");
    const Command& command = commands()[static_cast<std::size_t>(chosen - subcommands.begin())];
    if (line.watch.csv && json)
        return usageError("--csv and --json exclude each other");
    if (connect) {
        if (givenAny(app, kSessionGroup))
            return usageError("--connect runs the command on the server's boards: the device options "
                              "belong to the server");
        if (!command.offline && !command.throughServer)
            return usageError(std::string(command.name) + " does not work through a server; these do: " +
                              commandNames([](const Command& c) { return c.throughServer != nullptr; }) +
                              " (and decode and defaults, which need no controller)");
    }
    const auto args = checkArgs(command, line, options);
    if (!args.value)
        return usageError(args.error);
    const auto offline = command.catalog && line.board.empty() ? command.catalog : command.offline;
    if (offline) {
        const StreamMessageSink none(err, kMessagePrefix);
        printOutput(command, *args.value, offline(*args.value), none, json, out);
        return kExitOk;
    }
    if (connect) {
        const auto where = remote::parseListenAddress(*connect);
        if (!where.value || where.value->port == 0)
            return usageError("--connect: " + (where.value ? "port 0 is no server's port" : where.error));
        return runThroughServer(command, *args.value, *where.value, json, out, err);
    }

    if (const std::optional<std::string> wrong = wrongOptions(options))
        return failedRun(out, err, json, kExitUsage, *wrong);
    auto opened = openSession(options, "pelmora-cli", clock, err);
    if (!opened.value)
        return failedRun(out, err, json, kExitFailed, opened.error);
    printWarnings(**opened.value, err);
    return runCommand(command, *args.value, **opened.value, options.choice, json, out, err);
}

} // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Clock& clock)
{
    CheckedOutput output(out);
    int status = kExitUsage;
    // The last line of defence: what nobody foresaw ends in a message, not in an abort.
    try {
        status = runCommandLine(argc, argv, output.stream(), err, clock);
    } catch (const std::bad_alloc&) {
        (void)failedRun(output.stream(), err, asksForJson(argc, argv), kExitUsage, "out of memory");
    } catch (const std::exception& error) {
        (void)failedRun(output.stream(), err, asksForJson(argc, argv), kExitUsage, error.what());
    }
    return output.check(err, status);
}

} // namespace pelmora::cli
