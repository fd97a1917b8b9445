// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pelmora::remote {

// A board's identity as the panels show it.
struct BoardIdentity {
    std::string serial;   // UTF-8, as read; may hold any character
    std::string hardware; // "HW" line without the prefix
    std::string firmware; // "FW" line without the prefix
};

// What a panel commits: rows 0 .. 14 and the automatic band flag.
struct ChipSettings {
    SendImage rows{};
    std::uint8_t autoBand = 0;
};

// The lock check's verdict: both boards locked, and the sentence that says so
// (or which board did not lock and why).
struct LockVerdict {
    bool locked = false;
    std::string text;
};

// What remote commands reach the kit through: the same session and links as
// the panels'. Each operation runs its transactions at once and reports a
// failure as the link worded it (an empty error: done); the host decides
// when an operation may start (whenLinksFree) and shows what it changed.
class RemoteKit {
public:
    virtual ~RemoteKit() = default;

    [[nodiscard]] virtual bool present(ChipType chip) = 0;
    // Runs `work(true)` once no other command is on the links (at once,
    // unless a window's command is waiting in a message box), or
    // `work(false)` when they stayed busy for the host's time-out. The host
    // may run `work` on a thread of the links' own.
    virtual void whenLinksFree(std::function<void(bool free)> work) = 0;
    // Runs `task` on the thread the clients live on: from inside a `work`
    // on the links' thread, handed back; at once where the work runs there.
    virtual void toClient(std::function<void()> task) { task(); }

    [[nodiscard]] virtual Result<BoardIdentity> identity(ChipType chip) = 0;
    // The 16 rows read back.
    [[nodiscard]] virtual Result<RowImage> readRows(ChipType chip) = 0;
    [[nodiscard]] virtual Result<std::uint8_t> readAutoBand(ChipType chip) = 0;
    // A panel's commit: rows, then the flag. The board's panel shows them.
    [[nodiscard]] virtual Result<Done> commit(ChipType chip, const ChipSettings& settings) = 0;
    // Only the rows, as the register editor sends them; the flag is left alone.
    [[nodiscard]] virtual Result<Done> writeRows(ChipType chip, const SendImage& rows) = 0;
    [[nodiscard]] virtual Result<Done> save(ChipType chip) = 0;
    [[nodiscard]] virtual Result<Done> reload(ChipType chip) = 0;
    [[nodiscard]] virtual Result<bool> dirty(ChipType chip) = 0;
    // One analog record, read now.
    [[nodiscard]] virtual Result<ADRecord> analog(ChipType chip) = 0;

    // Watches the next analog records of both boards after a channel change
    // to `channelLabel` ("60.48 GHz") and calls `done` with the verdict.
    virtual void watchLock(const std::string& channelLabel, std::function<void(LockVerdict)> done) = 0;
};

} // namespace pelmora::remote
