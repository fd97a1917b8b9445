// SPDX-License-Identifier: MIT
#pragma once

#include "base/clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// What one run of pelmora-cli left behind.
struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs pelmora-cli in-process with these words after the program's name.
CliOutcome runCli(Clock& clock, const std::vector<std::string>& words);

// The text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// Runs pelmora-cli in-process on a virtual clock, with a state directory, a
// wire log and a runtime directory ($XDG_RUNTIME_DIR, where the controller
// locks go) of the test's own, removed afterwards.
class CliRun : public ::testing::Test {
protected:
    CliRun();
    ~CliRun() override;

    // pelmora-cli --wire-log LOG ARGS...
    CliOutcome run(const std::vector<std::string>& args);
    // pelmora-cli --simulate --sim-state STATE --wire-log LOG ARGS...
    CliOutcome simulated(const std::vector<std::string>& args);

    // The reports the last run wrote, each as "#<device> > <hex bytes>".
    std::vector<std::string> wireWrites() const;
    // Every line the last run logged, without its time stamp.
    std::vector<std::string> wireLines() const;

    VirtualClock clock;
    const std::filesystem::path root;
    const std::filesystem::path stateDir;
    const std::filesystem::path wireLog;
    const std::filesystem::path runtimeDir;
};

// A 33-byte request to a device as the wire log shows it: the given head,
// zeros after.
std::string request(int device, const std::string& head);
// The serial-number query with which a command that journals its changes
// starts on a board: the serial number names the board's journal.
std::string serialQuery(int device);

} // namespace pelmora::test
