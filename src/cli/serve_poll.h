// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <functional>

namespace pelmora {
class ControllerSession;
}

namespace pelmora::cli {

// What the serve reads between its clients' commands, as the program does:
// each board's analog record every 200 ms (the session hands it to the
// boards' listeners), and a look for missing boards every 2 s, so a board
// plugged in again is served again. Each round is timed from the end of the
// one before, so rounds never bunch up behind a long command.
class ServePoll {
public:
    static constexpr std::chrono::milliseconds kPollPeriod{200};
    static constexpr std::chrono::milliseconds kLookPeriod{2000};

    // `attached` is told of each board that turned up.
    ServePoll(asio::io_context& io, ControllerSession& session, std::function<void(ChipType)> attached);
    void start();

private:
    void poll();
    void look();

    ControllerSession& m_session;
    std::function<void(ChipType)> m_attached;
    asio::steady_timer m_pollTimer;
    asio::steady_timer m_lookTimer;
};

} // namespace pelmora::cli
