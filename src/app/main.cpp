// SPDX-License-Identifier: MIT
#include "base/clock.h"
#include "pelmora_app.h"
#include "remote/access_policy.h"
#include "session/session_options.h"
#include "session/session_resources.h"
#include "session/version.h"
#include "session_messages.h"
#include "telemetry/wall_time.h"
#include "ui/qt_prompter.h"
#include "ui/theme.h"

#include <QGuiApplication>
#include <QSettings>

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Whether a person can see what the window system shows: not on Qt's
// platforms that draw nowhere, where a box would wait for ever.
bool seenByAPerson()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// A refusal to start. Started from the desktop, nobody reads stderr, so it
// goes into a box as well, where a person can see one.
int refuse(pelmora::Prompter& prompter, const std::string& reason, int status)
{
    if (seenByAPerson())
        return pelmora::refuseStart(prompter, std::cerr, reason, status);
    std::cerr << "pelmora: " << reason << '\n';
    return status;
}

// A refusal before the window system has started: it is started for the box
// where there is a screen to show one on (without one, Qt could only abort).
int refuseBeforeStart(int argc, char** argv, const std::string& reason)
{
    using namespace pelmora;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::cerr << "pelmora: " << reason << '\n';
        return 2;
    }
    CPelmoraApp app(argc, argv);
    QtPrompter prompter;
    return refuse(prompter, reason, 2);
}

// What --remote, --allow and --max-clients ask for; nothing without --remote.
pelmora::Result<pelmora::remote::RemotePortSettings>
remotePortSettings(bool serve, const std::string& address, const std::vector<std::string>& allowed,
                   std::size_t maxClients)
{
    if (!serve)
        return {std::nullopt, allowed.empty() ? std::string() : "--allow needs --remote"};
    return pelmora::remote::parsePortSettings(address, allowed, maxClients, "--remote");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pelmora;
    CLI::App cli{"Pelmora: control panels for the 60 GHz radio development kit"};
    cli.set_version_flag("--version", std::string("pelmora ") + kPelmoraVersion);
    SessionOptions options;
    addSessionOptions(cli, options);
    bool engineering = false;
    std::string telemetry;
    cli.add_option("--telemetry", telemetry,
                   "Write every analog record the poll reads to FILE as CSV lines (added to a file that "
                   "exists); the main window's menu starts and stops it too")
        ->type_name("FILE");
    std::string remoteAddress;
    std::vector<std::string> allowed;
    std::size_t maxClients = remote::kDefaultMaxClients;
    CLI::Option* remoteOption =
        cli.add_option("--remote", remoteAddress,
                       "Serve the remote-control port (SCPI over TCP) at ADDR:PORT; default 127.0.0.1:5025, "
                       "the loopback address: another address must be given explicitly")
            ->expected(0, 1)
            ->type_name("[=ADDR:PORT]");
    cli.add_option("--allow", allowed,
                   "With --remote: also serve clients from this network (ADDR/PREFIX, repeatable); loopback "
                   "clients are always served")
        ->type_name("ADDR/PREFIX");
    cli.add_option("--max-clients", maxClients, "With --remote: clients served at once")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    std::string theme;
    cli.add_option("--theme", theme,
                   "The windows' look for this run: system (the desktop's), light or dark; the main "
                   "window's menu switches it and remembers the choice")
        ->type_name("system|light|dark")
        ->check([](const std::string& word) {
            return themeFromWord(word) ? std::string()
                                       : "'" + word + "' is not a theme (system, light or dark)";
        });
    cli.add_flag(
        "--engineering", engineering,
        "Offer the engineering windows: AGC debug and statistics on the receiver panel, video skews and "
        "statistics on the transmitter panel, the monitor window on the main window's menu");
    // Our options are read before the window system starts, so --help and
    // --version need no display; what we do not know is left to Qt
    // (-platform, -style, ...), and what Qt does not know either is refused.
    cli.allow_extras();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return cli.exit(e); // --help, --version
        return refuseBeforeStart(argc, argv,
                                 std::string(e.what()) + "\nRun with --help for more information.");
    }
    const auto remoteSettings =
        remotePortSettings(remoteOption->count() > 0, remoteAddress, allowed, maxClients);
    if (!remoteSettings.error.empty())
        return refuseBeforeStart(argc, argv,
                                 remoteSettings.error + "\nRun with --help for more information.");
    std::vector<std::string> qtWords{argv[0]};
    for (std::string& extra : cli.remaining())
        qtWords.push_back(std::move(extra));
    std::vector<char*> qtArgv;
    for (std::string& word : qtWords)
        qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());

    CPelmoraApp app(qtArgc, qtArgv.data()); // takes Qt's own options off its command line
    // A refusal to start is shown in a box too: started from the desktop, nobody reads stderr.
    QtPrompter prompter;
    if (qtArgc > 1)
        return refuse(prompter,
                      std::string("The following argument was not expected: ") + qtArgv[1] +
                          "\nRun with --help for more information.",
                      2);

    SteadyClock clock;
    if (const std::optional<std::string> wrong = wrongOptions(options))
        return refuse(prompter, *wrong, 2);
    Result<std::unique_ptr<SessionResources>> opened = openSession(options, "pelmora", clock, std::cerr);
    if (!opened.value)
        return refuse(prompter, opened.error, 1);
    SessionResources& session = **opened.value;
    showStateProblems(session, prompter, std::cerr);

    // The windows' places, beside the last profile folder: ~/.config/pelmora/pelmora.conf.
    QSettings settings(QStringLiteral("pelmora"), QStringLiteral("pelmora"));
    // Before the first window, so none is drawn in another look first.
    const Theme startLook = startTheme(themeFromWord(theme), &settings);
    if (startLook != Theme::System)
        applyTheme(startLook);
    CPelmoraDlg::Environment env{session.backend(), clock, prompter, session.traces(), session.wireLog(),
                                 session.vendorId()};
    env.engineering = engineering;
    env.videoSkews = session.videoSkews();
    env.ownerLocks = &session.ownerLocks();
    env.choice = options.choice;
    env.clockEpochUnixMs = WallTime::systemUnixMs() - std::llround(clock.nowMs());
    if (!telemetry.empty())
        env.telemetryLog = telemetry;
    env.settings = &settings;
    env.theme = startLook;
    env.remote = remoteSettings.value;
    env.journalDirectory = journalDirectory(session.simulationState());
    env.linkWorker = true;
    // A program refused the kit is told where to reach it instead.
    env.remoteServed = [&session](const std::string& address) {
        for (const std::string& problem : session.setRemoteAddress(address))
            std::cerr << "pelmora: warning: " << problem << '\n';
    };
    return app.run(env);
}
