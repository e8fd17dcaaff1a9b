#pragma once

#include <cstdint>

// A loopback port free now and below the range the system gives outgoing connections, for a
// server that must come back on the same port after a restart: no connection of another
// program takes it meanwhile, as one could take a port of the ephemeral range.
std::uint16_t portOutsideTheEphemeralRange();
