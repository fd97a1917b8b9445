#pragma once

#include <string>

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
};

class NullTraceSink final : public TraceSink {
public:
    void trace(const std::string&) override {}
};

} // namespace pelmora
