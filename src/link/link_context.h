// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class ChangeObserver;
class Clock;
class MessageSink;
class OwnerLocks;
class TraceSink;
class WireLog;

// What the link needs from outside: time, a place for messages and traces,
// the optional wire log, this process's controller locks (null: devices
// are opened without taking a lock), and who hears the changes sent (null: nobody).
struct LinkContext {
    Clock& clock;
    MessageSink& messages;
    TraceSink& traces;
    WireLog* wireLog = nullptr;
    OwnerLocks* ownerLocks = nullptr;
    ChangeObserver* changes = nullptr;
};

} // namespace pelmora
