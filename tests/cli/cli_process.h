// SPDX-License-Identifier: MIT
#pragma once

#include "cli_run.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::test {

// How the built pelmora-cli runs as a process of its own.
struct ProcessOptions {
    // Where its standard output goes (/dev/full); empty: into the outcome's out.
    std::filesystem::path stdoutTo;
    // Its address space in bytes; 0: no limit of ours.
    std::size_t memoryLimit = 0;
};

// Runs the built pelmora-cli with these words, its captured output kept in
// `scratch`. Only a process shows what happens to its standard output at exit
// and a crash; and as root, file modes bind it: it runs without the power to
// override them. Its status is the exit status, or 128 + the signal that
// ended it, as a shell tells; -1 if it had not ended after 30 s.
CliOutcome runCliProcess(const std::vector<std::string>& words, const std::filesystem::path& scratch,
                         const ProcessOptions& options = {});

// Whether `attempt` fails in a process without the power to override file
// modes: whether a mode set up by a test holds for pelmora-cli run as above.
bool failsWithoutOverride(const std::function<bool()>& attempt);

} // namespace pelmora::test
