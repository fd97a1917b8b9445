// SPDX-License-Identifier: MIT
// The options both programs share, on any command line: every word is either
// taken or refused with a parse error, never anything worse, and the faults
// accepted resolve against the boards asked for.
#include "emu/sim_options.h"
#include "fuzz_input.h"
#include "session/session_options.h"

#include <CLI/CLI.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    std::vector<std::string> words = fuzz::words(data, size);
    words.insert(words.begin(), "pelmora");
    std::vector<const char*> argv;
    for (const auto& word : words)
        argv.push_back(word.c_str());

    CLI::App app;
    SessionOptions options;
    addSessionOptions(app, options);
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
        return 0;
    }
    fuzz::require(!options.simulatedBoards.empty(), "a simulation without boards");
    for (const auto& text : options.simFaults) {
        const auto fault = emu::parseSimFault(text, options.simulatedBoards);
        fuzz::require(fault.value.has_value() != !fault.error.empty(), "a fault both taken and refused");
        if (fault.value)
            fuzz::require(fault.value->board < options.simulatedBoards.size(),
                          "a fault on a board not there");
    }
    return 0;
}
