// tilewright-server: the login role, the rooms and the device registration service of
// Tilewright, on an SQLite file or a shared PostgreSQL database. Runs until SIGINT or
// SIGTERM, then stops cleanly and exits 0; a room whose lock on the database is lost stops
// the process with exit status 3. With --send-message it leaves a message for the rooms and
// ends. `tilewright-server export-hands [settings]` instead prints the hands the rooms
// stored in the database as JSON lines and exits (1 when it cannot).
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/OperatorMessageAction.h"
#include "server/ServerProcess.h"
#include "server/config/CommandLine.h"
#include "server/core/ScaledClock.h"
#include "server/core/ServerLog.h"
#include "server/room/HandExport.h"
#include "server/storage/Database.h"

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

// Waits for a stop signal and returns it, checking the room's lock every second meanwhile:
// -1 when the lock is lost, as then another process may take the room's tables.
int waitForStop(const sigset_t& signals, tw::server::ServerProcess& process) {
    const timespec period{1, 0};
    for (;;) {
        const int received = sigtimedwait(&signals, nullptr, &period);
        if (received > 0) return received;
        if (!process.holdsRoom()) return -1;
    }
}

// Prints the stored hands of the configured database.
int exportHandsCommand(const std::vector<std::string>& arguments) {
    using namespace tw::server;
    CommandLine::Result parsed = CommandLine::parse(arguments, TW_SERVER_VERSION);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    try {
        const auto database = Database::open(parsed.config.databaseUrl());
        exportHands(*database, stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tilewright-server: cannot export the hands: %s\n", error.what());
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tilewright-server: cannot write the hands\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tw::server;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "export-hands") {
        return exportHandsCommand({arguments.begin() + 1, arguments.end()});
    }
    CommandLine::Result parsed = CommandLine::parse(arguments, TW_SERVER_VERSION);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    if (parsed.sendMessage) return sendOperatorMessage(parsed.config, *parsed.sendMessage);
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
    const int received = waitForStop(signals, process);
    if (received < 0) {
        logLine(LogLevel::Error,
                "server: room %u lost its lock on the database and may run elsewhere now; "
                "stopping (exit 3) so that it is started again and waits for the room",
                parsed.config.room.id);
        process.stop();
        return 3;
    }
    logLine(LogLevel::Info, "server: %s received, stopping",
            received == SIGINT ? "SIGINT" : "SIGTERM");
    process.stop();
    logLine(LogLevel::Info, "server: stopped");
    return 0;
}
