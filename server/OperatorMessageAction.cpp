/*
 * Posts one operator message to the database, stamped with the current time, and turns a standard
 * exception on the way into a logged error and exit status 1.
 */
#include "server/OperatorMessageAction.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "server/core/ServerLog.h"
#include "server/storage/Database.h"
#include "server/storage/OperatorMessages.h"

namespace tw::server {

int sendOperatorMessage(const ServerConfig& config, const CommandLine::SendMessage& message) {
    // A level name that does not parse leaves the logger's level as it was.
    if (const auto level = ServerLog::parseLevel(config.logLevel)) ServerLog::setLevel(*level);
    try {
        const auto database = Database::open(config.databaseUrl());
        // Wall-clock time in whole milliseconds since the epoch.
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const std::int64_t id =
            OperatorMessages(*database).post(message.roomId, message.type, message.text, now);
        if (message.roomId == OperatorMessages::kEveryRoom) {
            // The cast matches %lld, since std::int64_t is plain long on some platforms.
            std::printf("message %lld left for every room\n", static_cast<long long>(id));
        } else {
            std::printf("message %lld left for room %u\n", static_cast<long long>(id),
                        unsigned{message.roomId});
        }
        return 0;
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "server: cannot leave the message: %s", error.what());
        return 1;
    }
}

}  // namespace tw::server
