#pragma once

#include <string>

namespace standin {

// The key one peer's connections and attempts are counted under: its address, and an IPv6 address
// by its /64 (what one host is commonly given).
std::string peerKey(const std::string& address);
// A wider net for the same peer: an IPv4 address by its /24, an IPv6 one by its /48.
std::string peerPrefix(const std::string& address);

} // namespace standin
