#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::server {

// A listening address as the settings write it: "HOST:PORT" with an IPv4 or IPv6 address
// (IPv6 in brackets, "[::1]:7601") and a port from 0 (any free one) to 65535.
struct HostPort {
    std::string host;
    std::uint16_t port = 0;

    static std::optional<HostPort> parse(std::string_view text);
};

}  // namespace tw::server
