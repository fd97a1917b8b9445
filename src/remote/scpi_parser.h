// SPDX-License-Identifier: MIT
#pragma once

#include "scpi_errors.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelmora::remote {

// One command of a program message: its header as mnemonics, whether it is
// a query, and its parameters as they were written (quotes kept).
struct ProgramUnit {
    std::vector<std::string> nodes; // as written: "RX", "FIELD"; a common command is one node "*IDN"
    bool absolute = false;          // written with a leading colon
    bool query = false;
    bool common = false;
    std::vector<std::string> parameters;
    std::string header; // as written, for error messages
    ScpiFault fault;    // a syntax error found while splitting; the unit is not run
};

// Splits a program message at the semicolons outside quotes into units.
[[nodiscard]] std::vector<ProgramUnit> parseProgramMessage(std::string_view message);

// Whether a mnemonic as written matches a pattern node such as "FIELd":
// the upper-case short form or the whole long form, in any case.
[[nodiscard]] bool matchesMnemonic(std::string_view written, std::string_view pattern);

} // namespace pelmora::remote
