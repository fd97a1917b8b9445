// SPDX-License-Identifier: MIT
#include "server_commands.h"

#include "board_output.h"
#include "catalogs.h"
#include "chip/channel_plans.h"
#include "remote/scpi_text.h"
#include "session/stream_sinks.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pelmora::cli {

namespace {

// The header's first node: the command's board.
std::string board(const ServerRun& run)
{
    // The colon belongs to the result, so callers append the next node directly: "RX:" and "ROWS?"
    // make "RX:ROWS?".
    return run.args.chip == eCT_RX ? "RX:" : "TX:";
}

template <class Values> std::string commaJoined(const Values& values)
{
    // The comma goes in only once there is text before it: 1, 2, 3 give "1,2,3", and an empty
    // range gives an empty string.
    std::string text;
    for (const auto value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// Numbers separated by commas, as many as the array holds.
template <class Array> std::optional<Array> numbers(std::string_view text)
{
    std::vector<std::string_view> parts;
    // The count must match exactly: an answer one value short or one too long is refused whole, so
    // no caller sees a partly filled array.
    if (!remote::splitOutsideQuotes(text, ',', parts) || parts.size() != std::tuple_size_v<Array>)
        return std::nullopt;
    Array values{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const char* end = parts[i].data() + parts[i].size();
        const auto [stop, error] = std::from_chars(parts[i].data(), end, values[i]);
        // The number must take up the whole part: "12x" stops at the x and is refused, as are an
        // empty part, a leading space and a value too large for the element type.
        if (error != std::errc{} || stop != end)
            return std::nullopt;
    }
    return values;
}

// The answer of one query read as `read` reads it, handed to `output`;
// nothing when the query failed or the answer is not what it should be.
template <class Read, class Output>
CommandOutput query(ServerRun& run, const std::string& header, Read read, Output output)
{
    // askServer has already shown what went wrong, so a failure here adds no second message.
    const auto answers = askServer(run, header, 1);
    if (!answers)
        return {};
    const auto value = read(answers->front());
    if (!value) {
        run.messages.show("the Pelmora remote port at " + run.address + ": unexpected answer '" +
                          answers->front() + "' to " + header);
        return {};
    }
    return output(*value);
}

// A command that answers nothing: its errors tell.
CommandOutput setting(ServerRun& run, const std::string& command)
{
    (void)askServer(run, command, 0);
    return {};
}

std::optional<bool> bit(std::string_view text)
{
    // Only the exact texts count: "1" is true and "0" is false, while "01" or "ON" gives nothing
    // and query reports it as unexpected.
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

std::optional<remote::BoardIdentity> identity(std::string_view text)
{
    std::vector<std::string_view> parts;
    if (!remote::splitOutsideQuotes(text, ',', parts) || parts.size() != 3)
        return std::nullopt;
    std::vector<std::string> texts;
    for (const std::string_view part : parts)
        if (std::optional<std::string> decoded = remote::responseString(part))
            texts.push_back(std::move(*decoded));
    // A part that does not decode was skipped above, so fewer than three texts means the answer
    // was malformed; without this check the indexes below could run past the end.
    if (texts.size() != 3)
        return std::nullopt;
    return remote::BoardIdentity{texts[0], texts[1], texts[2]};
}

} // namespace

CommandOutput identityThroughServer(ServerRun& run)
{
    return query(run, board(run) + "IDENtity?", identity, identityOutput);
}

CommandOutput rowsThroughServer(ServerRun& run)
{
    return query(run, board(run) + "ROWS?", numbers<RowImage>, rowsOutput);
}

CommandOutput writeThroughServer(ServerRun& run)
{
    return setting(run, board(run) + "ROWS " + commaJoined(run.args.rows));
}

CommandOutput saveThroughServer(ServerRun& run)
{
    return setting(run, board(run) + "SAVE");
}

CommandOutput reloadThroughServer(ServerRun& run)
{
    return setting(run, board(run) + "RELoad");
}

CommandOutput dirtyThroughServer(ServerRun& run)
{
    return query(run, board(run) + "DIRTy?", bit, dirtyOutput);
}

CommandOutput autoBandThroughServer(ServerRun& run)
{
    if (const std::optional<std::uint8_t> value = run.args.autoBand) {
        // The output names the value as set, so it is made only after the server has answered
        // without an error.
        if (!askServer(run, board(run) + "BAND:AUTO " + std::to_string(*value), 0))
            return {};
        return autoBandOutput(*value, true);
    }
    // The answer goes back from bool to 1 or 0 for the formatter that the setting branch also
    // uses; false tells it that the value was read, not set.
    return query(run, board(run) + "BAND:AUTO?", bit,
                 [](bool flag) { return autoBandOutput(flag ? 1 : 0, false); });
}

CommandOutput analogThroughServer(ServerRun& run)
{
    return query(run, board(run) + "ANALog?", numbers<ADRecord>, analogOutput);
}

// The raw record, formatted here exactly as the local status formats it.
CommandOutput statusThroughServer(ServerRun& run)
{
    // The same query as the analog command; only the formatter differs.
    return query(run, board(run) + "ANALog?", numbers<ADRecord>, statusOutput);
}

CommandOutput setFieldsThroughServer(ServerRun& run)
{
    std::string pairs;
    // Name and value alternate in one flat list: A = 3 and B = 1 are sent as "A,3,B,1", all in a
    // single command.
    for (const FieldAssignment& assignment : run.args.assignments)
        pairs += (pairs.empty() ? "" : ",") + assignment.name + "," + std::to_string(assignment.value);
    return setting(run, board(run) + "FIELd " + pairs);
}

// Both boards go on it together, receiver first, as KIT:CHANnel puts them.
CommandOutput channelThroughServer(ServerRun& run)
{
    const ChannelChoice choice = run.args.channel;
    std::string plan = planWord(choice.planId);
    // toupper is undefined for negative values other than EOF, which a plain char can hold; taking
    // the character as unsigned char avoids that.
    std::ranges::transform(plan, plan.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // For both boards a single KIT: command goes out instead of one command per board, so there is
    // one error list to judge the change by.
    const std::string header = run.args.bothBoards ? "KIT:" : board(run);
    if (!askServer(run, header + "CHANnel " + plan + "," + std::to_string(choice.index), 0))
        return {};
    return channelOutput(run.args, choice);
}

CommandOutput fieldsThroughServer(ServerRun& run)
{
    // The server is asked only for the rows; the fields are worked out from them here, which is
    // why the formatter needs the chip as well.
    return query(run, board(run) + "ROWS?", numbers<RowImage>,
                 [&run](const RowImage& rows) { return fieldsOutput(run.args.chip, rows); });
}

} // namespace pelmora::cli
