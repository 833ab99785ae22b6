/*
 * Shortens a peer's address text to the network it is counted under, by zeroing the host bytes and
 * writing the result back with its prefix length. Text that does not parse as an address comes
 * back unchanged and so is still a key.
 */
#include "http/PeerKeys.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace standin {

std::string peerKey(const std::string& address)
{
    in6_addr v6 {};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    std::memset(v6.s6_addr + 8, 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

std::string peerPrefix(const std::string& address)
{
    in6_addr v6 {};
    if (address.find(':') != std::string::npos && inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        std::memset(v6.s6_addr + 6, 0, 10);
        char text[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, &v6, text, sizeof text);
        return std::string(text) + "/48";
    }
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) != 1)
        return address;
    // htonl puts the mask into the address's network byte order: a last octet of 77 becomes 0, the
    // other three stay.
    v4.s_addr &= htonl(0xffffff00u);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return std::string(text) + "/24";
}

} // namespace standin
