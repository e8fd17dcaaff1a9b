// tilewright-server: the login role and the device registration service of Tilewright,
// on an SQLite file or a shared PostgreSQL database. Runs until SIGINT or SIGTERM, then
// stops cleanly and exits 0.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/ServerProcess.h"
#include "server/config/CommandLine.h"
#include "server/core/ScaledClock.h"
#include "server/core/ServerLog.h"

namespace {

// Blocks the stop signals in every thread (the roles' threads inherit the mask) so that
// the main thread alone takes them, with sigwait.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tw::server;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine::Result parsed = CommandLine::parse(arguments, TW_SERVER_VERSION);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const sigset_t signals = blockStopSignals();
    // A client that closes while its answer is written must not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    const ScaledClock scaledClock(parsed.config.clockRate);
    ServerProcess process(parsed.config,
                          parsed.config.clockRate == 1.0 ? Clock::system() : scaledClock);
    try {
        process.start();
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "server: cannot start: %s", error.what());
        return 1;
    }
    int received = 0;
    sigwait(&signals, &received);
    logLine(LogLevel::Info, "server: %s received, stopping",
            received == SIGINT ? "SIGINT" : "SIGTERM");
    process.stop();
    logLine(LogLevel::Info, "server: stopped");
    return 0;
}
