// SPDX-License-Identifier: MIT
#include "access_policy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pelmora::remote {

namespace {

// The address as 16 bytes, IPv4 mapped into IPv6; nothing for a non-address.
std::optional<std::array<std::uint8_t, 16>> addressBytes(const std::string& text, bool* v4 = nullptr)
{
    // Zeroed because the IPv4 branch writes only bytes 10 to 15 and the mapped form needs zeros
    // before them.
    std::array<std::uint8_t, 16> bytes{};
    in_addr address4{};
    if (::inet_pton(AF_INET, text.c_str(), &address4) == 1) {
        bytes[10] = 0xFF;
        bytes[11] = 0xFF;
        // inet_pton stores network byte order, so a plain copy keeps the first octet first.
        std::memcpy(&bytes[12], &address4, 4);
        if (v4)
            *v4 = true;
        return bytes;
    }
    in6_addr address6{};
    if (::inet_pton(AF_INET6, text.c_str(), &address6) == 1) {
        std::memcpy(bytes.data(), &address6, 16);
        if (v4)
            *v4 = false;
        return bytes;
    }
    return std::nullopt;
}

// Compares the leading prefix bits and ignores the rest, so host bits set in the network's address
// do no harm. Prefix 0 matches every address; more than 128 would read past the arrays.
bool inNetwork(const std::array<std::uint8_t, 16>& address, const Network& network)
{
    for (int bit = 0; bit < network.prefix; ++bit) {
        // Bits count from the top of each byte: bit 10 is in byte 1 under mask 0x20.
        const auto mask = static_cast<std::uint8_t>(0x80U >> (bit % 8));
        if ((address[bit / 8] & mask) != (network.address[bit / 8] & mask))
            return false;
    }
    return true;
}

bool loopbackBytes(const std::array<std::uint8_t, 16>& bytes)
{
    static const Network kLoopback4{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127}, 104};
    static const Network kLoopback6{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128};
    return inNetwork(bytes, kLoopback4) || inNetwork(bytes, kLoopback6);
}

std::optional<std::uint16_t> portNumber(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "80x" stops early and is refused, and so is "-1", since an
    // unsigned parse takes no minus sign. 65536 parses but fails the range test.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::string ListenAddress::text() const
{
    // Only IPv6 text contains a colon, and the brackets keep its colons apart from the one before
    // the port.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool ListenAddress::loopback() const
{
    const auto bytes = addressBytes(host);
    // A host that is not an address counts as not loopback.
    return bytes && loopbackBytes(*bytes);
}

Result<ListenAddress> parseListenAddress(const std::string& text)
{
    ListenAddress address;
    std::string host = text;
    std::string port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        // After the closing bracket only the end of the text or a colon may follow.
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':'))
            return {std::nullopt, "'" + text + "' is not ADDR:PORT ([::1]:5025 for IPv6)"};
        // For "[::1]:5025" the bracket closes at 4, so the host is the 3 characters from 1 and the
        // port starts at 6.
        host = text.substr(1, close - 1);
        port = close + 1 < text.size() ? text.substr(close + 2) : "";
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        // First and last colon differ when there is more than one, as in "::1", where the port
        // could not be told from the address.
        if (text.find(':') != colon)
            return {std::nullopt, "'" + text + "': an IPv6 address goes in brackets: [::1]:5025"};
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // An empty host or port keeps the default that the new ListenAddress already holds.
    if (!host.empty()) {
        if (!addressBytes(host))
            return {std::nullopt, "'" + host + "' is not an IPv4 or IPv6 address"};
        address.host = host;
    }
    if (!port.empty() || (text.find(':') != std::string::npos && !text.starts_with('['))) {
        const std::optional<std::uint16_t> number = portNumber(port);
        if (!number)
            return {std::nullopt, "'" + port + "' is not a port (1 to 65535, or 0 for a free one)"};
        address.port = *number;
    }
    return {address, {}};
}

Result<Network> parseNetwork(const std::string& text)
{
    const std::size_t slash = text.find('/');
    // Without a slash the position is npos and the whole text is the host.
    const std::string host = text.substr(0, slash);
    bool v4 = false;
    const auto bytes = addressBytes(host, &v4);
    if (!bytes)
        return {std::nullopt, "'" + host + "' is not an IPv4 or IPv6 address"};
    const int width = v4 ? 32 : 128;
    int prefix = width;
    if (slash != std::string::npos) {
        const std::string_view digits = std::string_view(text).substr(slash + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || prefix < 0 ||
            prefix > width)
            return {std::nullopt, "'" + text + "': the prefix length is 0 to " + std::to_string(width)};
    }
    return {Network{*bytes, prefix + (v4 ? 96 : 0)}, {}};
}

Result<RemotePortSettings> parsePortSettings(const std::string& listen,
                                             const std::vector<std::string>& allowed, std::size_t maxClients,
                                             const std::string& listenOption)
{
    RemotePortSettings settings;
    const auto address = parseListenAddress(listen);
    if (!address.value)
        return {std::nullopt, listenOption + ": " + address.error};
    settings.listen = *address.value;
    // The first bad network ends the parse, so no partly filled settings are returned.
    for (const std::string& text : allowed) {
        const auto network = parseNetwork(text);
        if (!network.value)
            return {std::nullopt, "--allow: " + network.error};
        settings.allowed.push_back(*network.value);
    }
    settings.maxClients = maxClients;
    return {settings, {}};
}

AccessPolicy::AccessPolicy(std::vector<Network> allowed, std::size_t maxClients)
    : m_allowed(std::move(allowed)), m_maxClients(maxClients)
{
}

// The address is judged before the count, so a client from a foreign network gets that reason even
// when the port is full.
std::string AccessPolicy::refusal(const std::string& peer, std::size_t connected) const
{
    std::string host = peer;
    // An IPv4 client of a dual-stack socket: ::ffff:a.b.c.d reads as a.b.c.d.
    const auto bytes = addressBytes(host);
    if (!bytes)
        return "not an IP client: " + peer;
    // Loopback passes without an --allow entry, so an empty list admits local clients only.
    const bool allowed = loopbackBytes(*bytes) || std::ranges::any_of(m_allowed, [&](const Network& network) {
                             return inNetwork(*bytes, network);
                         });
    if (!allowed)
        return peer + " is not allowed (only loopback clients and --allow networks are)";
    // The limit holds for loopback too. With a limit of 4 and 4 connected, the next client is
    // refused.
    if (connected >= m_maxClients)
        return "too many clients (" + std::to_string(m_maxClients) + " at most)";
    return {};
}

} // namespace pelmora::remote
