#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The ways a bad client breaks the wire format, each as the bytes it sends on a new
// connection: a wrong packet tag, a size below the header's, a command no role knows
// (properly enciphered), a packet cut short before the client goes away, and a size above
// the largest packet followed by that many bytes.
enum class Malformed { BadHeader, BadLength, BadCommand, Truncated, Oversize };

inline constexpr std::array<Malformed, 5> kMalformedKinds = {
    Malformed::BadHeader, Malformed::BadLength, Malformed::BadCommand, Malformed::Truncated,
    Malformed::Oversize};

const char* nameOf(Malformed kind);
std::vector<std::uint8_t> bytesOf(Malformed kind);
// Whether the server is expected to close the connection by itself (a truncated packet
// leaves it waiting for the rest, until the client goes).
bool serverCloses(Malformed kind);
