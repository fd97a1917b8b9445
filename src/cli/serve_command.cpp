// SPDX-License-Identifier: MIT
#include "serve_command.h"

#include "link/controller_session.h"
#include "remote_server.h"
#include "serve_kit.h"
#include "serve_poll.h"
#include "session/session_resources.h"
#include "session/stream_sinks.h"
#include "session/version.h"

#include <asio/signal_set.hpp>

#include <csignal>

namespace pelmora::cli {

CommandOutput serveRemote(CommandRun& run)
{
    const remote::RemotePortSettings& args = run.args.serve;
    const auto log = [&run](const std::string& text) { run.err << kMessagePrefix << text << std::endl; };
    asio::io_context io;
    ServeKit kit(run.session, run.routed, io);
    // As the program does with a board that turns up: its identity is read first.
    const auto introduce = [&](ChipType chip) {
        if (const auto identity = kit.identity(chip); !identity.value)
            log("warning: the " + std::string(controllerName(chip)) +
                " controller gave no identity: " + identity.error);
    };
    for (const ChipType chip : {eCT_RX, eCT_TX})
        if (kit.present(chip))
            introduce(chip);

    // Before the ready line, so that a stop sent as soon as it appears ends the serve cleanly.
    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&io](const std::error_code&, int) { io.stop(); });
    RemoteServer server(io, kit, {kPelmoraVersion}, remote::AccessPolicy(args.allowed, args.maxClients), log);
    const auto bound = server.listen(args.listen);
    if (!bound.value) {
        run.messages.show(bound.error);
        return {};
    }
    if (!bound.value->loopback() && args.allowed.empty())
        log("warning: only loopback clients may connect (--allow ADDR/PREFIX lets others in)");
    // A program the locks keep from the kit is told where to reach it instead.
    for (const std::string& problem : run.resources.setRemoteAddress(bound.value->text()))
        log("warning: " + problem);
    run.out << "listening on " << bound.value->text() << std::endl;
    if (!run.out)
        return {}; // whoever waits for the line would wait for ever; the tool says why

    ServePoll poll(io, run.session, [&](ChipType chip) {
        log("found the " + std::string(controllerName(chip)) + " controller");
        introduce(chip);
    });
    poll.start();
    // A board lost or failing from here on is reported as it happens; the serve goes on.
    run.messages.setWarning(true);
    io.run();
    run.messages.setWarning(false);
    return {};
}

} // namespace pelmora::cli
