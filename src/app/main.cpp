#include "hid/clock.h"
#include "pelmora_app.h"
#include "session/session_options.h"
#include "session/session_resources.h"
#include "session/version.h"
#include "ui/qt_prompter.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace pelmora;
    CLI::App cli{"Pelmora: control panels for the 60 GHz radio development kit"};
    cli.set_version_flag("--version", std::string("pelmora ") + kPelmoraVersion);
    SessionOptions options;
    addSessionOptions(cli, options);
    bool engineering = false;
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
        return cli.exit(e) == 0 ? 0 : 2;
    }
    std::vector<std::string> qtWords{argv[0]};
    for (std::string& extra : cli.remaining())
        qtWords.push_back(std::move(extra));
    std::vector<char*> qtArgv;
    for (std::string& word : qtWords)
        qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());

    CPelmoraApp app(qtArgc, qtArgv.data()); // takes Qt's own options off its command line
    if (qtArgc > 1) {
        std::cerr << "pelmora: The following argument was not expected: " << qtArgv[1]
                  << "\nRun with --help for more information.\n";
        return 2;
    }

    SteadyClock clock;
    OpenedSession opened = openSession(options, clock, std::cerr);
    if (!opened.session) {
        std::cerr << "pelmora: " << opened.error << '\n';
        return opened.usageError ? 2 : 1;
    }
    SessionResources& session = *opened.session;
    for (const std::string& warning : session.takeWarnings())
        std::cerr << "pelmora: " << warning << '\n';

    QtPrompter prompter;
    CPelmoraDlg::Environment env{session.backend(), clock, prompter, session.traces(), session.wireLog(),
                                 session.vendorId()};
    env.engineering = engineering;
    env.videoSkews = session.videoSkews();
    env.choice = options.choice;
    return app.run(env);
}
