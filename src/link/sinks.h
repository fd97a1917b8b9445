// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

namespace pelmora {

// Where failures reach the user: a modal OK box in the program, stderr in
// the command-line tool, a record in tests. show() may run a nested event
// loop before it returns.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const std::string& text) = 0;
};

// Debug traces of row transfers and saves.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void trace(const std::string& text) = 0;
    // False where traces go nowhere: callers then skip formatting them.
    [[nodiscard]] virtual bool listening() const { return true; }
};

class NullTraceSink final : public TraceSink {
public:
    void trace(const std::string&) override {}
    [[nodiscard]] bool listening() const override { return false; }
};

// Formats a trace only for a sink that listens: the bytes of every transfer
// would otherwise be formatted for nobody.
template <class Format> void traceIfListening(TraceSink& sink, Format&& format)
{
    if (sink.listening())
        sink.trace(std::forward<Format>(format)());
}

} // namespace pelmora
