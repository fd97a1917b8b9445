// SPDX-License-Identifier: MIT
#include "cli_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {

namespace {

constexpr int kDeadlineMs = 30000;

// Root reads and writes whatever the modes say through these two; without
// them, and without them for whatever it runs next, modes bind it as anyone.
// Only async-signal-safe calls: it runs between fork and exec.
void giveUpFileOverride()
{
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        (void)::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0); // refused to a process that has no power to drop
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    const __u32 keep = ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
    data[0].effective &= keep;
    data[0].permitted &= keep;
    data[0].inheritable &= keep;
    (void)::syscall(SYS_capset, &header, data);
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child's status once it has ended: `ended`, the read end of a pipe
// whose write end only the child holds, closes then. -1 after the deadline.
int statusOf(pid_t child, int ended)
{
    pollfd watched{ended, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&watched, 1, kDeadlineMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        ::kill(child, SIGKILL);
    int status = 0;
    (void)::waitpid(child, &status, 0);
    if (ready <= 0)
        return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

CliOutcome runCliProcess(const std::vector<std::string>& words, const std::filesystem::path& scratch,
                         const ProcessOptions& options)
{
    const std::filesystem::path outFile =
        options.stdoutTo.empty() ? scratch / "process.out" : options.stdoutTo;
    const std::filesystem::path errFile = scratch / "process.err";
    std::vector<std::string> all{PELMORA_CLI};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : all)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const rlimit memory{options.memoryLimit, options.memoryLimit};

    int ended[2];
    if (::pipe2(ended, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        giveUpFileOverride();
        if (options.memoryLimit > 0)
            (void)::setrlimit(RLIMIT_AS, &memory);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
            ::fcntl(ended[1], F_SETFD, 0) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ended[1]);
    const int status = child > 0 ? statusOf(child, ended[0]) : -1;
    ::close(ended[0]);
    return {status, options.stdoutTo.empty() ? contents(outFile) : std::string(), contents(errFile)};
}

bool failsWithoutOverride(const std::function<bool()>& attempt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        giveUpFileOverride();
        ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 1;
}

} // namespace pelmora::test
