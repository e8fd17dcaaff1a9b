// Fuzz target for the game's command line and the login host setting: the input's
// NUL-separated pieces as the arguments of tilewright, and each piece as a `loginHost`.
// A login host always gives a port from 1 to 65535 and a host that is a prefix of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/platform/PlazaClientRequest.h"
#include "engine/app/LaunchOptions.h"
#include "tests/readers/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = tw::fuzz::argumentsOf(data, size);
    const std::vector<const char*> argv = tw::fuzz::argvOf("tilewright", args);
    tw::LaunchOptions options;
    std::string error;
    if (tw::LaunchOptions::parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
        if (options.scale <= 0 || options.scale > 8 || options.screenshotAt < 0) std::abort();
        for (const tw::LaunchOptions::Click& click : options.clicks) {
            if (!(click.time >= 0)) std::abort();
        }
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    for (const std::string& setting : args) {
        const auto [host, port] = PlazaClientRequest::parseLoginHost(setting);
        if (port < 1 || port > 65535 || setting.compare(0, host.size(), host) != 0) std::abort();
    }
    return 0;
}
