// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// Where failures reach the user: a modal OK box in the program, stderr in
// the command-line tool, a record in tests. show() may run a nested event
// loop before it returns.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const std::string& text) = 0;
};

// Messages go to the user's sink, except while a capture is open: then they
// are kept for whoever opened it (a remote client's error queue), so that a
// command the user did not give never opens a box in front of them.
class RoutedMessageSink final : public MessageSink {
public:
    explicit RoutedMessageSink(MessageSink& user) : m_user(user) {}
    void show(const std::string& text) override
    {
        if (m_capture)
            m_capture->push_back(text);
        else
            m_user.show(text);
    }

    // Keeps every message shown while it lives; captures do not nest.
    class Capture {
    public:
        explicit Capture(RoutedMessageSink& sink) : m_sink(sink), m_previous(sink.m_capture)
        {
            m_sink.m_capture = &m_messages;
        }
        ~Capture() { m_sink.m_capture = m_previous; }
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        [[nodiscard]] const std::vector<std::string>& messages() const { return m_messages; }

    private:
        RoutedMessageSink& m_sink;
        std::vector<std::string>* m_previous;
        std::vector<std::string> m_messages;
    };

private:
    MessageSink& m_user;
    std::vector<std::string>* m_capture = nullptr;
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
