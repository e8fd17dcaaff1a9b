/*
 * Splits a listening address into host and port, or gives none when its form is wrong; the host is
 * not checked to be a real IP address.
 */
#include "server/config/HostPort.h"

#include <charconv>

namespace tw::server {

std::optional<HostPort> HostPort::parse(std::string_view text) {
    // The last colon splits: "[::1]:7601" gives host "::1" and port 7601, while "::1:7601" without
    // brackets is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
        port > 65535)
        return std::nullopt;
    return HostPort{std::string(host), static_cast<std::uint16_t>(port)};
}

}  // namespace tw::server
