// SPDX-License-Identifier: MIT
#include "cli_run.h"

#include "base/protocol.h"
#include "cli/cli_app.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelmora::test {

namespace {

// Runs the command line inside the test process and reads back what it left in its streams and its
// wire log. The fixture gives a test its own directory tree and points the XDG variables into it;
// simulated() adds the virtual boards' options and passes on to run(), which adds the log and
// calls runCli(). The wire helpers then parse that log, and request() builds the text to compare
// it with.
std::filesystem::path uniqueRoot()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pelmora-cli-") + std::to_string(::getpid()) + "-" +
                       info->test_suite_name() + "-" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise turn into nested
    // directories.
    std::ranges::replace(name, '/', '-');
    return std::filesystem::temp_directory_path() / name;
}

} // namespace

CliRun::CliRun()
    : root(uniqueRoot()), stateDir(root / "state"), wireLog(root / "wire.log"), runtimeDir(root / "runtime")
{
    // Leftovers of an earlier process with the same PID would otherwise pass for this test's
    // state.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(runtimeDir);
    // A run that forgets --sim-state must not reach the user's own state,
    // nor a run the user's own controller locks.
    ::setenv("XDG_STATE_HOME", (root / "default-state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
}

CliRun::~CliRun()
{
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(root);
}

CliOutcome runCli(Clock& clock, const std::vector<std::string>& words)
{
    // The pointers refer to the strings in words, which must stay unchanged until the call
    // returns.
    std::vector<const char*> argv{"pelmora-cli"};
    for (const auto& word : words)
        argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err, clock);
    return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

CliOutcome CliRun::run(const std::vector<std::string>& args)
{
    std::vector<std::string> words{"--wire-log", wireLog.string()};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(clock, words);
}

CliOutcome CliRun::simulated(const std::vector<std::string>& args)
{
    // The state directory is the same for all calls in a test, so a later run finds the boards as
    // the earlier one left them.
    std::vector<std::string> words{"--simulate", "--sim-state", stateDir.string()};
    words.insert(words.end(), args.begin(), args.end());
    return run(words);
}

std::vector<std::string> CliRun::wireLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(wireLog);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

std::vector<std::string> CliRun::wireWrites() const
{
    std::vector<std::string> writes;
    for (auto& line : wireLines())
        if (line.find(" > ") != std::string::npos)
            writes.push_back(std::move(line));
    return writes;
}

std::string request(int device, const std::string& head)
{
    std::string text = "#" + std::to_string(device) + " > " + head;
    // The head must be two-digit bytes with single spaces between: "00 01 04" has 8 characters, (8
    // + 1) / 3 is 3 bytes, and zeros fill the rest up to kReportSize.
    for (std::size_t bytes = (head.size() + 1) / 3; bytes < kReportSize; ++bytes)
        text += " 00";
    return text;
}

std::string serialQuery(int device)
{
    return request(device, "00 01 06");
}

} // namespace pelmora::test
