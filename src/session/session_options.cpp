#include "session_options.h"

#include "emu/sim_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

namespace pelmora {

namespace {

// Exactly four hex digits, with or without 0x.
std::optional<std::uint16_t> parseVendorId(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    std::uint16_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != 4 || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

void addSessionOptions(CLI::App& app, SessionOptions& options)
{
    CLI::Option* simulate =
        app.add_option_function<std::string>(
               "--simulate",
               [&options](const std::string& list) {
                   auto boards = emu::parseSimulateList(list);
                   if (!boards.value)
                       throw CLI::ValidationError("--simulate", boards.error);
                   options.simulate = true;
                   options.simulatedBoards = std::move(*boards.value);
               },
               "Drive virtual boards instead of real controllers: a comma-separated list of rx, tx, other "
               "and unknown, in bus order (default rx,tx)")
            ->expected(0, 1)
            ->type_name("[LIST]");
    app.add_option_function<std::string>(
           "--sim-state", [&options](const std::string& dir) { options.simState = dir; },
           "Where the virtual boards keep their state between runs (default: the user's state directory)")
        ->type_name("DIR")
        ->needs(simulate);
    app.add_option(
           "--sim-fault", options.simFaults,
           "Make a virtual board misbehave: BOARD is rx, tx or a position in the list, KIND is "
           "silent, late, short, mismatch, unplug or replug (plugged back in), SECONDS is when it starts "
           "(default 0); repeatable")
        ->type_name("BOARD:KIND[@SECONDS]")
        ->allow_extra_args(false) // one fault per --sim-fault, so a command may follow
        ->needs(simulate);
    app.add_option_function<std::string>(
           "--vendor-id",
           [&options](const std::string& text) {
               const auto id = parseVendorId(text);
               if (!id)
                   throw CLI::ValidationError("--vendor-id", "'" + text +
                                                                 "' is not a USB vendor id (4 hex digits, "
                                                                 "with or without 0x, e.g. 04d8)");
               options.vendorId = *id;
           },
           "The controllers' USB vendor id, 4 hex digits (default 04d8)")
        ->type_name("HEX");
    app.add_option_function<std::string>(
           "--wire-log", [&options](const std::string& path) { options.wireLog = path; },
           "Log every report written and read, with its time, to FILE")
        ->type_name("FILE");
    app.add_flag("--trace", options.trace, "Write debug traces to stderr");
}

} // namespace pelmora
