// SPDX-License-Identifier: MIT
#pragma once

#include "remote_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {
class ControllerSession;
class RoutedMessageSink;
} // namespace pelmora

namespace pelmora::remote {

// The remote commands on a device session: each operation runs the session's
// commands with their failures captured for the error queue instead of shown
// to the user; the board's client hears what they read, as it does for any
// command. The host supplies when an operation may
// start, the lock check, and what follows a change (a panel shows it).
class SessionKit : public RemoteKit {
public:
    // `messages` must be the sink the session's link context was made with.
    SessionKit(ControllerSession& session, RoutedMessageSink& messages);

    [[nodiscard]] bool present(ChipType chip) override;
    [[nodiscard]] Result<BoardIdentity> identity(ChipType chip) override;
    [[nodiscard]] Result<RowImage> readRows(ChipType chip) override;
    [[nodiscard]] Result<std::uint8_t> readAutoBand(ChipType chip) override;
    [[nodiscard]] Result<Done> commit(ChipType chip, const ChipSettings& settings) override;
    [[nodiscard]] Result<Done> writeRows(ChipType chip, const SendImage& rows) override;
    [[nodiscard]] Result<Done> save(ChipType chip) override;
    [[nodiscard]] Result<Done> reload(ChipType chip) override;
    [[nodiscard]] Result<bool> dirty(ChipType chip) override;
    [[nodiscard]] Result<ADRecord> analog(ChipType chip) override;

protected:
    // After a change went through, for the host to show: the rows and flag
    // now on the chip (nothing of the flag after writeRows), or a reload.
    virtual void committed(ChipType, const SendImage&, std::optional<std::uint8_t>) {}
    virtual void reloaded(ChipType) {}
    // Rows were read, and the board's client has them, for the host to show.
    virtual void rowsRead(ChipType) {}

    [[nodiscard]] ControllerSession& session() { return m_session; }

private:
    // The sink the session's commands report to on this thread: the link's
    // own inside a command on the link.
    [[nodiscard]] RoutedMessageSink& messagesHere();

    ControllerSession& m_session;
    RoutedMessageSink& m_messages;
};

} // namespace pelmora::remote
