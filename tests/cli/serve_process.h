// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pelmora::test {

// `pelmora-cli serve` as a child process, the built program itself, on
// virtual boards kept in `stateDir`, listening on a free loopback port.
class ServeProcess {
public:
    // `options` go after the serve's own (--simulate=rx for one board).
    ServeProcess(const std::filesystem::path& stateDir, const std::vector<std::string>& options = {});
    ~ServeProcess();
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    // "127.0.0.1:PORT", from its ready line; empty when none came.
    [[nodiscard]] const std::string& address() const { return m_address; }
    // Sends SIGTERM: its exit status, or -1 when it did not end in time.
    int stop();
    // What it wrote to stderr.
    [[nodiscard]] std::string errors() const;

private:
    pid_t m_pid = -1;
    int m_out = -1; // its stdout, closed when it ends
    std::filesystem::path m_errors;
    std::string m_address;
};

} // namespace pelmora::test
