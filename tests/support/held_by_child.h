// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <sys/types.h>

namespace pelmora::test {

// A second process for tests of what two programs do to each other: a child
// forked to run `hold` (open a session, take a lock...), which then stays
// alive, keeping what it took, until it is released. It runs no test code
// and ends with _exit.
class HeldByChild {
public:
    // Returns once the child has run hold; hold's result is holding().
    explicit HeldByChild(const std::function<bool()>& hold);
    HeldByChild(const HeldByChild&) = delete;
    HeldByChild& operator=(const HeldByChild&) = delete;
    ~HeldByChild();

    [[nodiscard]] bool holding() const { return m_holding; }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    // Lets the child end and waits for it: what it held is let go by then.
    // True when it ended normally.
    bool release();

private:
    pid_t m_pid = -1;
    int m_releaseFd = -1; // the child ends when this closes
    bool m_holding = false;
};

} // namespace pelmora::test
