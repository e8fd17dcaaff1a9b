/*
 * Draws random ports and binds each on loopback for a moment until one proves free.
 */
#include "tests/server/support/SteadyPort.h"

#include <algorithm>
#include <asio.hpp>
#include <fstream>
#include <random>

std::uint16_t portOutsideTheEphemeralRange() {
    int nLowest = 32768;
    // If the file cannot be opened, nLowest keeps 32768, and the draw covers 10000 to 32767.
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> nLowest;
    std::mt19937 random(std::random_device{}());
    asio::io_context context;
    for (;;) {
        // The max keeps the interval valid when the system's range begins very low.
        const auto port = static_cast<std::uint16_t>(
            std::uniform_int_distribution<int>(10000, std::max(nLowest - 1, 20000))(random));
        asio::ip::tcp::acceptor probe(context);
        asio::error_code error;
        probe.open(asio::ip::tcp::v4(), error);
        // The probe closes at the end of its scope, which frees the port for the caller.
        probe.bind({asio::ip::make_address("127.0.0.1"), port}, error);
        if (!error) return port;
    }
}
