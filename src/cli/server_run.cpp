// SPDX-License-Identifier: MIT
#include "server_run.h"

#include "remote/scpi_text.h"
#include "session/stream_sinks.h"

#include <string_view>

namespace pelmora::cli {

namespace {

// Sends a command line to the server and sorts the one line that comes back into answers and
// errors. askServer adds the error query to every message, so the last part of the reply is the
// error list, which errorEntries splits into entries. An entry that differs from this text is
// shown and makes the whole call fail, even if the queries were answered.
constexpr std::string_view kNoError = "0,\"No error\"";

// The error list as SYSTem:ERRor:ALL? gives it, "code,"text",code,"text"...",
// entry by entry; nothing when it is not one.
std::optional<std::vector<std::string>> errorEntries(std::string_view list)
{
    std::vector<std::string_view> parts;
    if (!remote::splitOutsideQuotes(list, ',', parts) || parts.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::string> entries;
    // Code and text are joined again with the comma the split removed, so an entry can be compared
    // with kNoError as it stands.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        entries.push_back(std::string(parts[i]) + "," + std::string(parts[i + 1]));
    return entries;
}

} // namespace

std::optional<std::vector<std::string>> askServer(ServerRun& run, const std::string& commands,
                                                  std::size_t queries)
{
    const auto failed = [&run](const std::string& why) {
        run.messages.show("the Pelmora remote port at " + run.address + ": " + why);
        return std::nullopt;
    };
    // The colon after the semicolon takes the header back to the root; without it, SCPI would read
    // SYSTem relative to the node of the command before.
    if (std::string error = run.client.send(commands + ";:SYSTem:ERRor:ALL?\n", kAnswerDeadline);
        !error.empty())
        return failed(error);
    const Result<std::string> line = run.client.readLine(kAnswerDeadline);
    if (!line.value)
        return failed(line.error);
    // The queries' answers, then the error list; a query that failed gives no answer.
    std::vector<std::string_view> parts;
    (void)remote::splitOutsideQuotes(*line.value, ';', parts);
    const std::optional<std::vector<std::string>> errors = errorEntries(parts.back());
    if (!errors)
        return failed("unexpected answer '" + *line.value + "'");
    bool ok = true;
    // The loop goes on after the first error, so that all of them are shown before the call fails.
    for (const std::string& error : *errors)
        if (error != kNoError) {
            run.messages.show(error);
            ok = false;
        }
    if (!ok)
        return std::nullopt;
    parts.pop_back();
    // With the list removed, one query must leave one part and a plain setting none.
    if (parts.size() != queries)
        return failed("unexpected answer '" + *line.value + "'");
    // The parts are views into the line, which ends with this call, so the answers are copied out.
    return std::vector<std::string>(parts.begin(), parts.end());
}

} // namespace pelmora::cli
