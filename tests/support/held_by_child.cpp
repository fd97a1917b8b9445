// SPDX-License-Identifier: MIT
#include "held_by_child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {

// Forks a child and steers it over two pipes: one byte on ready reports hold's result, then the
// child blocks on release until the parent closes its end. That close comes before waitpid, or the
// parent would wait for a child that waits for it.
HeldByChild::HeldByChild(const std::function<bool()>& hold)
{
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const char held = hold() ? '1' : '0';
        char none = 0;
        // The parent learns of a failed write from the end of the pipe.
        if (::write(ready[1], &held, 1) == 1)
            while (::read(release[0], &none, 1) > 0) {
            }
        ::_exit(held == '1' ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_releaseFd = release[1];
    char held = 0;
    // A child that dies in hold closes the pipe unwritten, so read returns 0 and holding() is
    // false.
    m_holding = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
    ::close(ready[0]);
}

HeldByChild::~HeldByChild()
{
    release();
}

// A hold that failed still gives true here, as exit code 1 is a normal exit; a second call gives
// false.
bool HeldByChild::release()
{
    if (m_releaseFd >= 0)
        ::close(m_releaseFd);
    m_releaseFd = -1;
    int status = 0;
    const bool ended = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid;
    m_pid = -1;
    return ended && WIFEXITED(status);
}

} // namespace pelmora::test
