#pragma once

#include <optional>
#include <string>

// Turns a server's host name into the dotted IPv4 address the socket client connects to.
// A dotted address stays as it is; none when the name does not resolve.
std::optional<std::string> resolveHostAddress(const char* host);
