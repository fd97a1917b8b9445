// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora::remote {

// The bench-instrument convention for SCPI over a raw socket.
inline constexpr std::uint16_t kDefaultRemotePort = 5025;
inline constexpr const char* kDefaultRemoteHost = "127.0.0.1";
inline constexpr std::size_t kDefaultMaxClients = 4;

// Where the port listens: an IPv4 or IPv6 address (brackets around IPv6 in
// text: [::1]:5025) and a port.
struct ListenAddress {
    std::string host = kDefaultRemoteHost;
    std::uint16_t port = kDefaultRemotePort;

    // "127.0.0.1:5025", "[::1]:5025".
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool loopback() const;
};

// "ADDR:PORT", "ADDR" (the default port), ":PORT" (the default address) or
// "" (both defaults). Host names are refused: the address is explicit. Port
// 0 asks the system for a free one, which the server then names.
[[nodiscard]] Result<ListenAddress> parseListenAddress(const std::string& text);

// One --allow network: an address and a prefix length.
struct Network {
    std::array<std::uint8_t, 16> address{}; // IPv4 mapped into IPv6 (::ffff:a.b.c.d)
    int prefix = 128;
};
// "192.168.1.0/24", "10.0.0.7" (/32), "fd00::/8".
[[nodiscard]] Result<Network> parseNetwork(const std::string& text);

// Who may connect: loopback clients always; others only from an --allow
// network; never more than maxClients at once.
class AccessPolicy {
public:
    explicit AccessPolicy(std::vector<Network> allowed = {}, std::size_t maxClients = kDefaultMaxClients);

    // The reason a client from `peer` (an address as text) is refused while
    // `connected` others are served; empty: welcome.
    [[nodiscard]] std::string refusal(const std::string& peer, std::size_t connected) const;

private:
    std::vector<Network> m_allowed;
    std::size_t m_maxClients;
};

// What a program serves the port with: where, and who may connect.
struct RemotePortSettings {
    ListenAddress listen;
    std::vector<Network> allowed;
    std::size_t maxClients = kDefaultMaxClients;
};

// The settings from a program's options as written: the address as
// parseListenAddress takes it, the --allow networks, the most clients. An
// error begins with the option it is about, `listenOption` for the address.
[[nodiscard]] Result<RemotePortSettings> parsePortSettings(const std::string& listen,
                                                           const std::vector<std::string>& allowed,
                                                           std::size_t maxClients,
                                                           const std::string& listenOption);

} // namespace pelmora::remote
