// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

namespace pelmora {

class Clock;

namespace cli {

// Exit statuses of pelmora-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the device, or the system, failed
inline constexpr int kExitUsage = 2;  // also what nobody foresaw: the tool itself failed

// One run of pelmora-cli: parses argv, runs the command, prints its result to
// out and every problem to err. Waits use clock. Output that did not reach
// out is a failure; an exception nobody foresaw ends the run with its
// message and kExitUsage, never escaping.
[[nodiscard]] int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                         Clock& clock);

} // namespace cli
} // namespace pelmora
