// SPDX-License-Identifier: MIT
#pragma once

#include "app/unique_fd.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// One connected, non-blocking TCP socket served from the event loop. It
// reads ahead at most kReadAhead bytes: the rest stays in the socket until
// they are taken. What is written waits in an output buffer until the
// socket takes it.
class TcpConnection final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kReadAhead = 64 * 1024;

    explicit TcpConnection(UniqueFd fd, QObject* parent = nullptr);

    // Takes up to `most` of the bytes read ahead.
    [[nodiscard]] std::string take(std::size_t most);
    [[nodiscard]] bool hasInput() const { return !m_input.empty(); }
    void write(std::string_view bytes);
    // The bytes written that the socket has not taken yet.
    [[nodiscard]] std::size_t unsent() const { return m_output.size(); }

signals:
    void readyRead();
    // The peer has closed, or the connection failed; nothing more is read or sent.
    void closed();

private:
    void readAhead();
    void flush();
    void close();

    UniqueFd m_fd;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    std::string m_input;
    std::string m_output;
    bool m_open = true;
};

} // namespace pelmora
