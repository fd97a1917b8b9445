// SPDX-License-Identifier: MIT
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// An IPv4 or IPv6 socket address, as the socket calls take it and as the
// program names it.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t size = sizeof(storage);

    // A numeric host ("127.0.0.1", "::1") and a port; nothing for anything else.
    [[nodiscard]] static std::optional<SocketAddress> numeric(const std::string& host, std::uint16_t port);

    [[nodiscard]] sockaddr* raw() { return reinterpret_cast<sockaddr*>(&storage); }
    [[nodiscard]] const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage); }
    [[nodiscard]] int family() const { return storage.ss_family; }
    [[nodiscard]] std::uint16_t port() const;
    // The host as numbers: "127.0.0.1", "::1".
    [[nodiscard]] std::string host() const;
    // "127.0.0.1:5025", "[::1]:5025"; an IPv4 client of an IPv6 socket
    // (::ffff:127.0.0.1) reads as IPv4.
    [[nodiscard]] std::string text() const;
};

} // namespace pelmora
