// SPDX-License-Identifier: MIT
#pragma once

#include "link/pelmora_client.h"
#include "remote/session_kit.h"
#include "telemetry/lock_watch.h"

#include <asio/io_context.hpp>

#include <functional>
#include <vector>

namespace pelmora::cli {

// The remote commands' kit in `serve`: nothing else in this process uses
// the links, so a command starts at once, and the lock check watches the
// records the serve's poll reads (and those the clients read).
class ServeKit final : public remote::SessionKit {
public:
    // Verdicts reach their clients from `io`, never from inside another
    // command's transactions.
    ServeKit(ControllerSession& session, RoutedMessageSink& messages, asio::io_context& io);
    ~ServeKit() override;
    ServeKit(const ServeKit&) = delete;
    ServeKit& operator=(const ServeKit&) = delete;

    void whenLinksFree(std::function<void(bool free)> work) override;
    void watchLock(const std::string& channelLabel, std::function<void(remote::LockVerdict)> done) override;

private:
    class Board final : public CPelmoraClient {
    public:
        Board(ServeKit& kit, ChipType chip) : m_kit(kit), m_chip(chip) {}
        void ADValuesRcvd(const ADRecord& record) override { m_kit.recordRcvd(m_chip, record); }
        void ConnectionLost() override { m_kit.boardLost(); }

    private:
        ServeKit& m_kit;
        ChipType m_chip;
    };

    void recordRcvd(ChipType chip, const ADRecord& record);
    void boardLost();
    void conclude(remote::LockVerdict verdict);

    asio::io_context& m_io;
    Board m_rx{*this, eCT_RX};
    Board m_tx{*this, eCT_TX};
    LockWatch m_watch;
    std::vector<std::function<void(remote::LockVerdict)>> m_waiting;
};

} // namespace pelmora::cli
