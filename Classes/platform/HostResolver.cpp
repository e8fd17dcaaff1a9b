/*
 * Looks up a host name through the system resolver and returns the first IPv4 result as text.
 */
#include "Classes/platform/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

std::optional<std::string> resolveHostAddress(const char* host) {
    if (host == nullptr || *host == '\0') return std::nullopt;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &pResult) != 0 || pResult == nullptr) {
        return std::nullopt;
    }
    char szDotted[INET_ADDRSTRLEN] = {};
    const auto* pAddress = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr);
    const bool ok = inet_ntop(AF_INET, &pAddress->sin_addr, szDotted, sizeof(szDotted));
    // Released before the check, so both outcomes free the list.
    freeaddrinfo(pResult);
    if (!ok) return std::nullopt;
    return std::string(szDotted);
}
