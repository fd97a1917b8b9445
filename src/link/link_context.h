// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class Clock;
class MessageSink;
class OwnerLocks;
class TraceSink;
class WireLog;

// What the link needs from outside: time, a place for messages and traces,
// the optional wire log, and this process's controller locks (null: devices
// are opened without taking a lock).
struct LinkContext {
    Clock& clock;
    MessageSink& messages;
    TraceSink& traces;
    WireLog* wireLog = nullptr;
    OwnerLocks* ownerLocks = nullptr;
};

} // namespace pelmora
