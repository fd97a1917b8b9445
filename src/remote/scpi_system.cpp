// SPDX-License-Identifier: MIT
// SYSTem: the error queue and what the engine knows.
#include "chip/chip_fields.h"
#include "kit_settings.h"
#include "scpi_command.h"
#include "scpi_text.h"

#include <array>

namespace pelmora::remote {

namespace {

// Answers the queries about the error queue, the SCPI version and the known headers, and builds
// the header list from the command tables. The queue queries work on the client's own status and
// remove the entries they return, except for the count. commandHeaders reads the same tables that
// hold the handlers, so a new row shows up in the help without further work.
void nextError(Call& call)
{
    call.finish(Outcome::answer(call.status.errors.next()));
}

void errorCount(Call& call)
{
    call.finish(Outcome::answer(std::to_string(call.status.errors.size())));
}

// Every entry, oldest first; 0,"No error" when there is none.
void allErrors(Call& call)
{
    // next is called once before the size is tested, because on an empty queue it supplies the "No
    // error" entry. Each later call removes one entry, which ends the loop.
    std::string text = call.status.errors.next();
    while (call.status.errors.size() > 0)
        text += "," + call.status.errors.next();
    call.finish(Outcome::answer(std::move(text)));
}

void scpiVersion(Call& call)
{
    call.finish(Outcome::answer("1999.0"));
}

void helpHeaders(Call& call)
{
    std::string text;
    // Each header is quoted because some parameter texts hold commas, such as the one of
    // KIT:CHANnel; a client can then split at the commas outside quotes.
    for (const std::string& header : commandHeaders())
        text += (text.empty() ? "" : ",") + quotedString(header);
    call.finish(Outcome::answer(std::move(text)));
}

// These rows all pass false for usesLink: the error queries change or read call.status, which link
// commands must leave alone, and none of them needs a board.
constexpr std::array kSystem{
    ScpiCommand{"SYSTem:ERRor[:NEXT]", true, nextError, {}, false},
    ScpiCommand{"SYSTem:ERRor:COUNt", true, errorCount, {}, false},
    ScpiCommand{"SYSTem:ERRor:ALL", true, allErrors, {}, false},
    ScpiCommand{"SYSTem:VERSion", true, scpiVersion, {}, false},
    ScpiCommand{"SYSTem:HELP:HEADers", true, helpHeaders, {}, false},
};

} // namespace

std::span<const ScpiCommand> systemCommands()
{
    return kSystem;
}

std::vector<std::string> commandHeaders()
{
    std::vector<std::string> headers;
    const auto add = [&](std::string_view prefix, std::span<const ScpiCommand> commands) {
        for (const ScpiCommand& command : commands) {
            // The question mark belongs to the header and so comes before the parameter text: the
            // two *ESE rows become "*ESE <0..255>" and "*ESE?".
            std::string header =
                std::string(prefix) + std::string(command.pattern) + (command.query ? "?" : "");
            if (!command.parameters.empty())
                header += " " + std::string(command.parameters);
            headers.push_back(std::move(header));
        }
    };
    add({}, commonCommands());
    add({}, systemCommands());
    // Board patterns lack their first node, so the same table is added once for each board with
    // that node in front.
    add("RX:", boardCommands());
    add("TX:", boardCommands());
    add({}, kitCommands());
    return headers;
}

} // namespace pelmora::remote
