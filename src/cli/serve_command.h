// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

namespace pelmora::cli {

// serve: the remote-control engine on a TCP port, on the boards detected,
// until SIGINT or SIGTERM. Prints one line when clients may connect:
// "listening on ADDR:PORT", with the port bound.
[[nodiscard]] CommandOutput serveRemote(CommandRun& run);

} // namespace pelmora::cli
