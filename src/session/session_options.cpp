// SPDX-License-Identifier: MIT
#include "session_options.h"

#include "emu/sim_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

namespace pelmora {

namespace {

// What a flag without =VALUE hands its callback.
constexpr const char* kFlagGiven = "true";

// Exactly four hex digits, with or without 0x.
std::optional<std::uint16_t> parseVendorId(std::string_view text)
{
    // The prefix has to go first: std::from_chars accepts none in base 16, and the length check
    // below counts digits only.
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    std::uint16_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    // All three checks are needed. "4d8" parses but has three characters, and "04g8" has four but
    // stops at the g. "0x04d8" passes and gives 1240.
    if (text.size() != 4 || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

void addSessionOptions(CLI::App& app, SessionOptions& options)
{
    // Remembers how many options the app already had, so that the loop at the end can tell them
    // from the ones added here.
    const std::size_t before = app.get_options().size();
    // A flag, so that it never takes the next word (rows --simulate rx): the
    // list comes only as --simulate=LIST.
    const std::string simulateHelp = "Drive virtual boards instead of real controllers; --simulate=LIST "
                                     "gives them: a comma-separated list "
                                     "of rx, tx, other and unknown, in bus order (default rx,tx)";
    // The pointer is kept because the --sim- options below are accepted only together with this
    // one.
    CLI::Option* simulate =
        app.add_flag("--simulate", simulateHelp)
            ->each([&options](const std::string& value) {
                // A bare --simulate arrives as "true" and is turned into an empty text for the
                // parser; --simulate=rx arrives as "rx".
                auto boards = emu::parseSimulateList(value == kFlagGiven ? "" : value);
                if (!boards.value)
                    throw CLI::ValidationError(boards.error); // CLI11 puts the option's name before it
                // Set only after the list has parsed, so a rejected list leaves the options
                // unchanged.
                options.simulate = true;
                options.simulatedBoards = std::move(*boards.value);
            })
            ->type_name("[=LIST]");
    // This callback, like the others, writes to options while the app parses, so options must
    // outlive the parsing.
    app.add_option_function<std::string>(
           "--sim-state", [&options](const std::string& dir) { options.simState = dir; },
           "Where the virtual boards keep their state between runs (default: the user's state directory)")
        ->type_name("DIR")
        ->needs(simulate);
    // Each use of the option appends to simFaults.
    app.add_option("--sim-fault", options.simFaults,
                   "Make a virtual board misbehave: BOARD is rx, tx or a position in the list, KIND is "
                   "silent, late, short, mismatch, unplug, replug (plugged back in) or denied, SECONDS is "
                   "when it starts "
                   "(default 0); repeatable")
        ->type_name("BOARD:KIND[@SECONDS]")
        ->allow_extra_args(false) // one fault per --sim-fault, so a command may follow
        ->needs(simulate);
    app.add_option_function<std::string>(
           "--vendor-id",
           [&options](const std::string& text) {
               const auto id = parseVendorId(text);
               // Throwing here makes bad text a command-line error and leaves vendorId as it was.
               if (!id)
                   throw CLI::ValidationError("--vendor-id", "'" + text +
                                                                 "' is not a USB vendor id (4 hex digits, "
                                                                 "with or without 0x, e.g. 04d8)");
               options.vendorId = *id;
           },
           "The controllers' USB vendor id, 4 hex digits (default 04d8)")
        ->type_name("HEX");
    app.add_option(
           "--rx-serial", options.choice.rxSerial,
           "Use the receiver with this serial number (pelmora-cli list shows them); default: the first")
        ->type_name("SERIAL");
    app.add_option("--tx-serial", options.choice.txSerial,
                   "Use the transmitter with this serial number; default: the first")
        ->type_name("SERIAL");
    app.add_option_function<std::string>(
           "--wire-log", [&options](const std::string& path) { options.wireLog = path; },
           "Log every report written and read, with its time, to FILE")
        ->type_name("FILE");
    app.add_flag("--trace", options.trace, "Write debug traces to stderr");
    // Read again after the last option was added. With one option present beforehand, the loop
    // starts at index 1 and groups the eight from here, leaving the earlier one in its own group.
    // An option added below this line would miss the group.
    const std::vector<CLI::Option*> added = app.get_options();
    for (std::size_t i = before; i < added.size(); ++i)
        added[i]->group(kSessionGroup);
}

} // namespace pelmora
