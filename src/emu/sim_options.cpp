// SPDX-License-Identifier: MIT
#include "emu/sim_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace pelmora::emu {

namespace {

// Turns the text of --simulate and --sim-fault into a list of board kinds and a fault tied to one
// board. The list comes first: parseSimFault needs it, because resolveBoard checks an index
// against its size and looks up rx or tx in it. Text that does not fit comes back as a Result
// without a value, with a message that quotes or names the offending part.
std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::optional<std::size_t> parseIndex(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars stops at the first character it cannot use, so "1x" is caught by comparing
    // the end; a number too large for std::size_t sets the error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Digits with at most one decimal point; no sign, no exponent.
std::optional<double> parseSeconds(std::string_view text)
{
    // std::from_chars alone would also take "-1", "1e3" or "inf". Of the plain forms "5." and ".5"
    // pass, but a lone "." has no digit and fails.
    const bool plain = std::ranges::count(text, '.') <= 1 &&
                       std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
                       std::ranges::any_of(text, [](char c) { return c >= '0' && c <= '9'; });
    double value = 0;
    if (!plain || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{} ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

Result<std::size_t> resolveBoard(std::string_view name, std::span<const BoardKind> boards)
{
    // Positions count from 0: with two boards "1" is the last valid index and "2" is refused.
    if (const auto index = parseIndex(name)) {
        if (*index >= boards.size())
            return {std::nullopt, "board " + std::string(name) + " in --sim-fault is out of range (" +
                                      std::to_string(boards.size()) + " boards are simulated)"};
        return {index, {}};
    }
    const auto kind = boardKindNamed(name);
    // An empty kind differs from both values, so this turns away unknown names together with the
    // kinds that can be picked only by index.
    if (kind != BoardKind::Receiver && kind != BoardKind::Transmitter)
        return {std::nullopt,
                "unknown board " + quoted(name) + " in --sim-fault (expected rx, tx or an index)"};
    // In a list of rx, tx, tx the name tx gives 1; the second transmitter can be reached only as
    // "2".
    const auto found = std::ranges::find(boards, *kind);
    if (found == boards.end())
        return {std::nullopt, "--sim-fault names " + std::string(name) + " but no " + std::string(name) +
                                  " board is simulated"};
    return {static_cast<std::size_t>(found - boards.begin()), {}};
}

} // namespace

Result<std::vector<BoardKind>> parseSimulateList(std::string_view list)
{
    if (list.empty())
        list = "rx,tx";
    std::vector<BoardKind> boards;
    // The bound is inclusive so that an empty piece after a trailing comma is looked up too: for
    // "rx," start reaches 3, the length, and the empty name is checked like the others.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        const auto kind = boardKindNamed(name);
        if (!kind)
            return {std::nullopt, "unknown board kind " + quoted(name) +
                                      " in --simulate (expected rx, tx, other or unknown)"};
        boards.push_back(*kind);
        start = comma + 1;
    }
    return {std::move(boards), {}};
}

Result<BoardFault> parseSimFault(std::string_view text, std::span<const BoardKind> boards)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return {std::nullopt, "--sim-fault " + quoted(text) + " is not BOARD:KIND[@SECONDS]"};
    const std::string_view rest = text.substr(colon + 1);
    // Without an '@' this is the length of rest, so the whole of it is the kind and the start time
    // stays 0.
    const std::size_t at = std::min(rest.find('@'), rest.size());

    const auto board = resolveBoard(text.substr(0, colon), boards);
    if (!board.value)
        return {std::nullopt, board.error};
    const auto kind = faultKindNamed(rest.substr(0, at));
    if (!kind)
        return {std::nullopt,
                "unknown fault " + quoted(rest.substr(0, at)) +
                    " in --sim-fault (expected silent, late, short, mismatch, unplug, replug or denied)"};
    double seconds = 0;
    // An '@' with nothing after it still gets here, and parseSeconds refuses the empty text.
    if (at < rest.size()) {
        const auto parsed = parseSeconds(rest.substr(at + 1));
        if (!parsed)
            return {std::nullopt, "bad start time " + quoted(rest.substr(at + 1)) +
                                      " in --sim-fault (expected seconds, e.g. 2.5)"};
        seconds = *parsed;
    }
    // Faults are timed in milliseconds, so 2.5 becomes 2500. untilMs keeps its default of
    // infinity.
    return {BoardFault{*board.value, Fault{*kind, seconds * 1000}}, {}};
}

} // namespace pelmora::emu
