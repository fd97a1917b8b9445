#include "session/session_options.h"
#include "session/session_resources.h"
#include "hid/clock.h"
#include "pelmora_app.h"
#include "ui/qt_prompter.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace pelmora;
    CPelmoraApp app(argc, argv); // takes Qt's own options (-platform, ...) off the command line

    CLI::App cli{"Pelmora: control panels for the 60 GHz radio development kit"};
    cli.set_version_flag("--version", PELMORA_VERSION);
    SessionOptions options;
    addSessionOptions(cli, options);
    bool engineering = false;
    cli.add_flag(
        "--engineering", engineering,
        "Offer the engineering windows: AGC debug and statistics on the receiver panel, video skews and "
        "statistics on the transmitter panel, the monitor window on the main window's menu");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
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
    return app.run(env);
}
