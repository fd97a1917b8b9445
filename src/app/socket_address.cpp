// SPDX-License-Identifier: MIT
#include "app/socket_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>

namespace pelmora {

namespace {

// Converts between text and the binary address kept in one sockaddr_storage, whose family field
// decides which layout applies. numeric() fills the storage and sets its size; port(), host() and
// text() read it back through v4() and v6(), so each checks the family first.
const sockaddr_in& v4(const SocketAddress& address)
{
    return reinterpret_cast<const sockaddr_in&>(address.storage);
}
const sockaddr_in6& v6(const SocketAddress& address)
{
    return reinterpret_cast<const sockaddr_in6&>(address.storage);
}

std::string numbers(int family, const void* address)
{
    std::array<char, INET6_ADDRSTRLEN> text{};
    return ::inet_ntop(family, address, text.data(), text.size()) ? std::string(text.data()) : std::string();
}

} // namespace

std::optional<SocketAddress> SocketAddress::numeric(const std::string& host, std::uint16_t port)
{
    SocketAddress address;
    auto& in4 = reinterpret_cast<sockaddr_in&>(address.storage);
    auto& in6 = reinterpret_cast<sockaddr_in6&>(address.storage);
    // inet_pton gives 1 only for a complete numeric address, so a name such as "localhost" fails
    // both tries and no lookup is made.
    if (::inet_pton(AF_INET, host.c_str(), &in4.sin_addr) == 1) {
        in4.sin_family = AF_INET;
        in4.sin_port = htons(port);
        // The length of the layout filled, not of the whole storage: bind() is given it.
        address.size = sizeof(in4);
        return address;
    }
    if (::inet_pton(AF_INET6, host.c_str(), &in6.sin6_addr) == 1) {
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        address.size = sizeof(in6);
        return address;
    }
    return std::nullopt;
}

std::uint16_t SocketAddress::port() const
{
    return ntohs(family() == AF_INET6 ? v6(*this).sin6_port : v4(*this).sin_port);
}

std::string SocketAddress::host() const
{
    return family() == AF_INET6 ? numbers(AF_INET6, &v6(*this).sin6_addr)
                                : numbers(AF_INET, &v4(*this).sin_addr);
}

std::string SocketAddress::text() const
{
    const std::string port = ":" + std::to_string(this->port());
    if (family() != AF_INET6)
        return host() + port;
    const in6_addr& address = v6(*this).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&address))
        return numbers(AF_INET, &address.s6_addr[12]) + port;
    // The brackets keep the address's own colons apart from the port's.
    return "[" + host() + "]" + port;
}

} // namespace pelmora
