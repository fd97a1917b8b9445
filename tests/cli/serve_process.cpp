// SPDX-License-Identifier: MIT
#include "serve_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Runs the command-line program's serve as a child process and learns its address from the first
// line it prints. The child's stdout is a pipe that serves twice: the constructor reads the ready
// line from it, and stop() waits for it to close as the sign that the child is ending. Its stderr
// goes to a file beside the state directory. A negative m_pid means there is no child to signal or
// reap, so the destructor can call stop() after a test has already done so.
extern char** environ;

namespace pelmora::test {

namespace {

// Milliseconds allowed for each single wait, not for a whole start or stop: every byte that
// arrives begins a new wait.
constexpr int kDeadlineMs = 10000;

// Waits until `fd` can be read or has closed; false when the deadline passed.
bool readable(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&watched, 1, kDeadlineMs);
    while (ready < 0 && errno == EINTR);
    // A closed pipe also gives a positive count, so callers get true for it and the read that
    // follows returns 0.
    return ready > 0;
}

} // namespace

ServeProcess::ServeProcess(const std::filesystem::path& stateDir, const std::vector<std::string>& options)
    : m_errors(stateDir.parent_path() / (stateDir.filename().string() + "-serve.err"))
{
    std::vector<std::string> words{PELMORA_CLI,       "serve",    "--simulate", "--sim-state",
                                   stateDir.string(), "--listen", "127.0.0.1:0"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The exec family needs the closing null. The pointers lead into `words`, which must not
    // change from here until the spawn.
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errors.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // With the parent's write end closed, reading here meets end of file once the child's stdout
    // closes.
    m_out = out[0];
    if (spawned != 0) {
        // A failed posix_spawn leaves the pid unspecified; -1 keeps stop() from signalling some
        // other process.
        m_pid = -1;
        return;
    }
    // The ready line: "listening on 127.0.0.1:PORT".
    std::string line;
    char c = 0;
    while (readable(m_out) && ::read(m_out, &c, 1) == 1 && c != '\n')
        line += c;
    const std::string ready = "listening on ";
    if (line.starts_with(ready))
        m_address = line.substr(ready.size());
}

ServeProcess::~ServeProcess()
{
    (void)stop();
    if (m_out >= 0)
        ::close(m_out);
}

int ServeProcess::stop()
{
    if (m_pid < 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    // Its stdout closes as it ends.
    bool ended = false;
    char rest[256];
    while (!ended && readable(m_out))
        ended = ::read(m_out, rest, sizeof rest) <= 0;
    // Without this, the waitpid below could block forever on a child that ignores SIGTERM.
    if (!ended)
        ::kill(m_pid, SIGKILL);
    int status = 0;
    (void)::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServeProcess::errors() const
{
    std::ifstream in(m_errors);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace pelmora::test
