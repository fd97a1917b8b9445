// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pelmora::remote {

// What the engine says about the program in *IDN?.
struct EngineInfo {
    std::string version; // the program's version
};

} // namespace pelmora::remote
