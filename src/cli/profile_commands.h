// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"

#include <string>
#include <vector>

namespace pelmora::cli {

// profile save|load rx|tx|kit FILE. A profile to load is read and checked
// here, before any controller is opened, so a refused one sends nothing.
// Empty when the arguments hold, else the problem.
[[nodiscard]] std::string prepareProfile(CommandArgs& args, const std::string& action,
                                         const std::string& board, const std::string& file);
[[nodiscard]] CommandOutput runProfile(CommandRun& run);

// diff rx|tx [gen2|gen3|PROFILE]: the reference, the board's factory image
// when none is given; a profile is read and checked here.
[[nodiscard]] std::string prepareDiff(CommandArgs& args, const std::vector<std::string>& words);
[[nodiscard]] CommandOutput runDiff(CommandRun& run);

} // namespace pelmora::cli
