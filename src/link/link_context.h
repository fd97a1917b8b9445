// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class Clock;
class MessageSink;
class TraceSink;
class WireLog;

// What the link needs from outside: time, a place for messages and traces,
// and the optional wire log.
struct LinkContext {
    Clock& clock;
    MessageSink& messages;
    TraceSink& traces;
    WireLog* wireLog = nullptr;
};

} // namespace pelmora
