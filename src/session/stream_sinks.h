// SPDX-License-Identifier: MIT
#pragma once

#include "base/sinks.h"

#include <ostream>
#include <string>
#include <vector>

namespace pelmora {

// The link's messages as lines on a stream, "<prefix><text>", kept so the
// caller knows whether anything failed.
class StreamMessageSink final : public MessageSink {
public:
    StreamMessageSink(std::ostream& out, std::string prefix) : m_out(out), m_prefix(std::move(prefix)) {}
    void show(const std::string& text) override;

    // The messages shown as failures, and those shown as warnings.
    [[nodiscard]] const std::vector<std::string>& shown() const { return m_shown; }
    [[nodiscard]] const std::vector<std::string>& warnings() const { return m_warnings; }
    // Messages from now on are warnings ("<prefix>warning: <text>"): what
    // discovery reports must not fail the command that follows.
    void setWarning(bool warning) { m_warning = warning; }
    // While a command works on both boards, the link's messages do not say
    // which one failed: "rx" or "tx" then goes before each; empty for none.
    void setBoard(std::string board) { m_board = std::move(board); }

private:
    std::ostream& m_out;
    std::string m_prefix;
    std::string m_board;
    bool m_warning = false;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_warnings;
};

// Debug traces written to a stream as they come, each on a line of its own.
class StreamTraceSink final : public TraceSink {
public:
    explicit StreamTraceSink(std::ostream& out) : m_out(out) {}
    void trace(const std::string& text) override;

private:
    std::ostream& m_out;
};

} // namespace pelmora
