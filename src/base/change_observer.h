// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <cstdint>
#include <optional>

namespace pelmora {

// Who asked for a change that is sent to a chip.
enum class ChangeSource : std::uint8_t {
    Panel,             // a panel's control
    Editor,            // the register editor's Transfer
    NormalOpConstants, // "Set Normal Op. Constants"
    Profile,           // a profile loaded
    Sync,              // the other panel followed a channel
    Cli,               // pelmora-cli
    Remote,            // a remote-control command
    Undo,
    Restore,
};

// Hears each change the session has sent: called once the report is written,
// never for a refused or failed command.
class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void rowsSent(ChipType chip, const SendImage& rows) = 0;
    virtual void autoBandSent(ChipType chip, std::uint8_t value) = 0;
    virtual void savedToNvram(ChipType chip) = 0;
};

// Names the source of the changes sent while it lives. The outermost scope
// wins: a profile load that commits through a panel stays a profile load.
// One thread sends, so the current source is the thread's own.
class ScopedChangeSource {
public:
    explicit ScopedChangeSource(ChangeSource source) : m_previous(s_current)
    {
        if (!s_current)
            s_current = source;
    }
    // The source a change was sent under, put back for the scope's life over
    // whatever scope is open now: a change that the link's worker hands back
    // after the scope it was sent in has ended.
    struct Replay {};
    ScopedChangeSource(std::optional<ChangeSource> source, Replay) : m_previous(s_current)
    {
        s_current = source;
    }
    ~ScopedChangeSource() { s_current = m_previous; }
    ScopedChangeSource(const ScopedChangeSource&) = delete;
    ScopedChangeSource& operator=(const ScopedChangeSource&) = delete;

    // Nothing when no scope is open.
    [[nodiscard]] static std::optional<ChangeSource> current() { return s_current; }

private:
    std::optional<ChangeSource> m_previous;
    static inline thread_local std::optional<ChangeSource> s_current;
};

} // namespace pelmora
