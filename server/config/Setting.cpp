/*
 * Defines the table of server settings and the checks behind them. The helper functions each build
 * one Setting whose apply lambda parses the text, checks its range and only then writes to the
 * ServerConfig, so a refused value leaves the old one in place. Setting::all puts them together
 * once, and callers find an entry there and call its apply. An error is a bare description of what
 * is accepted; the caller adds the setting's name. Each apply sees a single value, so rules that
 * span several settings have to be checked elsewhere.
 */
#include "server/config/Setting.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "server/config/HostPort.h"
#include "server/core/ServerLog.h"

namespace tw::server {

namespace {

using Error = std::optional<std::string>;

// Both bounds are inclusive, and out is written only on success. The number is unsigned, so "-1"
// is refused by the parser itself, as are "+5" and " 5".
Error parseCount(const std::string& text, std::uint64_t min, std::uint64_t max,
                 std::uint64_t& out) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end has to be compared too: "12x" would otherwise pass as 12. A number too big for 64 bits
    // comes back as an error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
        return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    }
    out = value;
    return std::nullopt;
}

// For a number that is a direct member of ServerConfig, named by a member pointer. The bounds must
// fit T, since the cast after the check would cut a larger value without notice.
template <class T>
Setting count(const char* section, const char* key, const char* flag, const char* help,
              T ServerConfig::*outer, std::uint64_t min, std::uint64_t max) {
    return {section,
            key,
            flag,
            help,
            Setting::Type::Count,
            [outer, min, max](ServerConfig& config, const std::string& text) -> Error {
                // Parsing always goes through 64 bits, whatever the width of the field, so the
                // range check sees the number as written and not a wrapped one.
                std::uint64_t value = 0;
                if (Error error = parseCount(text, min, max, value)) return error;
                config.*outer = static_cast<T>(value);
                return std::nullopt;
            }};
}

// Like count, but for fields nested deeper, which a single member pointer of ServerConfig cannot
// name. field is a function that takes the config and returns a reference to the number to set.
template <class Field>
Setting countIn(const char* section, const char* key, const char* flag, const char* help,
                Field field, std::uint64_t min, std::uint64_t max) {
    return {section,
            key,
            flag,
            help,
            Setting::Type::Count,
            [field, min, max](ServerConfig& config, const std::string& text) -> Error {
                std::uint64_t value = 0;
                if (Error error = parseCount(text, min, max, value)) return error;
                // The cast goes to the type behind the returned reference. For the room id that is
                // std::uint16_t, which is why its upper bound is 65535: 65536 would turn into 0 if
                // the range let it through.
                field(config) =
                    static_cast<std::remove_reference_t<decltype(field(config))>>(value);
                return std::nullopt;
            }};
}

// Reads seconds, with or without a fraction, into a field of whole milliseconds that the field
// function returns by reference.
template <class Field>
Setting seconds(const char* section, const char* key, const char* flag, const char* help,
                Field field) {
    return {section,
            key,
            flag,
            help,
            Setting::Type::Seconds,
            [field](ServerConfig& config, const std::string& text) -> Error {
                double value = 0;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), value);
                // The isfinite test is needed because from_chars also reads "inf" and "nan", and a
                // NaN would slip past both range comparisons, which are false for it. The upper
                // limit is 365 days, or 31536000 seconds, which keeps the product below far inside
                // the range of a 64-bit count.
                if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                    !std::isfinite(value) || value <= 0 || value > 86400.0 * 365) {
                    return std::string("a number of seconds above 0");
                }
                // Rounds to the nearest millisecond: "2.5" becomes 2500 and "0.0126" becomes 13.
                field(config) = std::chrono::milliseconds(std::llround(value * 1000));
                return std::nullopt;
            }};
}

// For the addresses held directly in ServerConfig; the room's address sits one level deeper and
// has its own entry in the list.
Setting listen(const char* section, const char* flag, const char* help,
               std::string ServerConfig::*field) {
    return {section,
            "listen",
            flag,
            help,
            Setting::Type::Text,
            [field](ServerConfig& config, const std::string& text) -> Error {
                // Empty text is let through before parsing because it is the way to turn a role
                // off, while HostPort::parse refuses it.
                if (!text.empty() && !HostPort::parse(text)) {
                    return std::string("HOST:PORT, or empty to turn it off");
                }
                // The text is kept as written and the parsed parts are dropped, so whoever opens
                // the port has to parse it again.
                config.*field = text;
                return std::nullopt;
            }};
}

// Takes any text, the empty one included, without a check.
Setting roomText(const char* key, const char* flag, const char* help,
                 std::string RoomSettings::*field) {
    return {"room", key, flag, help, Setting::Type::Text,
            [field](ServerConfig& config, const std::string& text) -> Error {
                // The target is config.room and never an entry of moreRooms. The file reader
                // relies on this when it fills a further room through a scratch config and copies
                // the room out.
                config.room.*field = text;
                return std::nullopt;
            }};
}

// Seconds of a room's clock, kept as a float.
Setting roomSeconds(const char* key, const char* flag, const char* help,
                    float RoomTableSettings::*field) {
    return {"room", key, flag, help, Setting::Type::Seconds,
            [field](ServerConfig& config, const std::string& text) -> Error {
                // Parsed straight into a float, so a number beyond a float's range, such as 1e50,
                // already fails in from_chars.
                float value = 0;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), value);
                // The same checks as in seconds, NaN included, but with a limit of one hour; 3600
                // itself is accepted.
                if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                    !std::isfinite(value) || value <= 0 || value > 3600) {
                    return std::string("a number of seconds above 0, at most 3600");
                }
                config.room.table.*field = value;
                return std::nullopt;
            }};
}

}  // namespace

// The list is built on the first call and lives until the process ends, so pointers to its entries
// can be kept. A new setting needs only an entry here to be readable from the config file. Each
// pair of section and key must be unique, since the file reader takes the first match and would
// never reach a second one.
const std::vector<Setting>& Setting::all() {
    // Upper bound for the std::size_t settings; it fits even where std::size_t has 32 bits.
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    static const std::vector<Setting> settings = {
        {"server", "log_level", "--log-level", "error, warning, info or debug", Type::Text,
         [](ServerConfig& config, const std::string& text) -> Error {
             // The parsed level serves only as a check; the config keeps the word itself.
             if (!ServerLog::parseLevel(text)) return std::string("error, warning, info or debug");
             config.logLevel = text;
             return std::nullopt;
         }},
        count("server", "workers", "--workers",
              "threads that hash passwords and wait for the database", &ServerConfig::workers, 1,
              64),
        {"database", "url", "--database",
         "SQLite file, or postgresql://… (empty: $XDG_DATA_HOME/tilewright/server.sqlite3)",
         Type::Text,
         [](ServerConfig& config, const std::string& text) -> Error {
             // Stored unchecked. Empty text is a valid choice: databaseUrl() then answers with the
             // default path.
             config.database = text;
             return std::nullopt;
         }},
        {"database", "sync", "--database-sync",
         "full or normal: whether a power cut may lose the last moments of play", Type::Text,
         [](ServerConfig& config, const std::string& text) -> Error {
             // Here the parsed value is what gets stored, unlike the log level, whose text is
             // kept.
             const auto sync = parseSyncMode(text);
             if (!sync) return std::string("full or normal");
             config.databaseSync = *sync;
             return std::nullopt;
         }},
        {"server", "clock_rate", "--clock-rate",
         "for tests: run the server's clocks this many times as fast as real time", Type::Seconds,
         [](ServerConfig& config, const std::string& text) -> Error {
             // Typed as Seconds only so that the file may give a whole number or a fraction, such
             // as 10 or 2.5. The value is a plain factor and is not turned into milliseconds.
             double value = 0;
             const auto [end, error] =
                 std::from_chars(text.data(), text.data() + text.size(), value);
             // A factor below 1 is refused, so the clocks can run faster than real time but not
             // slower; 1 and 1000 are both accepted.
             if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                 !std::isfinite(value) || value < 1 || value > 1000) {
                 return std::string("a number from 1 to 1000");
             }
             config.clockRate = value;
             return std::nullopt;
         }},
        listen("login", "--login", "address of the login role, HOST:PORT (empty: off)",
               &ServerConfig::loginListen),
        countIn(
            "login", "start_gold", "--start-gold", "gold of a new account",
            [](ServerConfig& c) -> std::int64_t& { return c.login.startGold; }, 0,
            std::numeric_limits<std::int32_t>::max()),
        seconds(
            "login", "room_stale_after", "--room-stale-after",
            "seconds without a heartbeat after which a room is not listed",
            [](ServerConfig& c) -> std::chrono::milliseconds& { return c.login.roomStaleAfter; }),
        countIn(
            "login", "failures_before_backoff", "--failures-before-backoff",
            "failed logins of one account before each further one is delayed",
            [](ServerConfig& c) -> unsigned& { return c.login.throttle.freeFailuresPerAccount; }, 0,
            1000),
        countIn(
            "login", "address_failures_before_backoff", "--address-failures-before-backoff",
            "failed logins from one address before each further one is delayed",
            [](ServerConfig& c) -> unsigned& { return c.login.throttle.freeFailuresPerAddress; }, 0,
            100000),
        seconds("login", "backoff_first", "--backoff-first",
                "seconds of the first delay; each further failure doubles it",
                [](ServerConfig& c) -> std::chrono::milliseconds& {
                    // The lambda's return type has to be spelled out as a reference. Without it
                    // the lambda would return a copy, and the assignment in seconds would change
                    // that copy and leave the config as it was.
                    return c.login.throttle.firstDelay;
                }),
        seconds("login", "backoff_max", "--backoff-max", "longest delay, in seconds",
                [](ServerConfig& c) -> std::chrono::milliseconds& {
                    return c.login.throttle.maxDelay;
                }),
        listen("registration", "--registration",
               "address of the device registration HTTP server, HOST:PORT (empty: off)",
               &ServerConfig::registrationListen),
        countIn(
            "limits", "connections", "--max-connections", "connections of one role",
            [](ServerConfig& c) -> std::size_t& { return c.limits.maxConnections; }, 1, kMax32),
        countIn(
            "limits", "connections_per_address", "--max-connections-per-address",
            "connections of one role from one address",
            [](ServerConfig& c) -> std::size_t& { return c.limits.maxConnectionsPerAddress; }, 1,
            kMax32),
        countIn(
            "limits", "packets_per_second", "--max-packets-per-second",
            "packets one connection may send a second (and in one burst)",
            [](ServerConfig& c) -> unsigned& { return c.limits.maxPacketsPerSecond; }, 1, 1000000),
        countIn(
            "limits", "queued_bytes", "--max-queued-bytes",
            "bytes a connection may leave unread before it is closed",
            [](ServerConfig& c) -> std::size_t& { return c.limits.maxQueuedBytes; }, 65536, kMax32),
        seconds("limits", "link_after", "--link-after",
                "seconds without sending after which a link packet goes out",
                [](ServerConfig& c) -> std::chrono::milliseconds& { return c.limits.linkAfter; }),
        seconds("limits", "close_silent_after", "--close-silent-after",
                "seconds without receiving after which a connection is closed",
                [](ServerConfig& c) -> std::chrono::milliseconds& {
                    // Connection::checkSilence compares this with the time since bytes last
                    // arrived and closes the connection once that time reaches it.
                    return c.limits.closeSilentAfter;
                }),
        {"room", "listen", "--room", "address of the room, HOST:PORT (empty: no room)",
         Type::Text,
         [](ServerConfig& config, const std::string& text) -> Error {
             // The same rule as in listen, written out because the field belongs to config.room
             // and not to ServerConfig itself.
             if (!text.empty() && !HostPort::parse(text)) {
                 return std::string("HOST:PORT, or empty to turn it off");
             }
             // A port already taken by another room cannot be noticed here, where only one value
             // is known; ServerConfig::checkRooms looks for that across all rooms.
             config.room.listen = text;
             return std::nullopt;
         }},
        countIn(
            "room", "id", "--room-id", "the room's server id, unique among rooms sharing a database",
            [](ServerConfig& c) -> std::uint16_t& { return c.room.id; }, 1, 65535),
        roomText("name", "--room-name", "the room's name in the room list", &RoomSettings::name),
        roomText("public_address", "--room-public-address",
                 "address the room list gives clients (empty: the listen address)",
                 &RoomSettings::publicAddress),
        // At most as many tables as the logon's table list (2 bytes a table) fits in a packet.
        countIn(
            "room", "tables", "--room-tables", "tables of three chairs",
            [](ServerConfig& c) -> unsigned& { return c.room.tableCount; }, 1, 4000),
        countIn(
            "room", "cell_score", "--room-cell-score", "gold of one cell of a hand's score",
            [](ServerConfig& c) -> LONG& { return c.room.table.lCellScore; }, 1, 1000000),
        countIn(
            "room", "min_gold", "--room-min-gold", "gold a user needs to sit down",
            [](ServerConfig& c) -> std::int64_t& { return c.room.minGold; }, 0,
            std::numeric_limits<std::int32_t>::max()),
        {"room", "piao", "--room-piao", "offer piao before every hand: on or off", Type::Text,
         [](ServerConfig& config, const std::string& text) -> Error {
             // The match is exact, so "On" is refused. The setting is Text, so the file has to say
             // piao = "on"; a TOML boolean is reported as a wrong type.
             if (text != "on" && text != "off") return std::string("on or off");
             // After the check above the text is one of the two words, so anything but "on" means
             // off.
             config.room.table.bPiaoEnabled = text == "on";
             return std::nullopt;
         }},
        countIn(
            "room", "flee_cells", "--room-flee-cells",
            "cells a player leaving a running hand pays each other player",
            [](ServerConfig& c) -> LONG& { return c.room.table.lFleeCells; }, 0, 1000),
        seconds("room", "hold_time", "--room-hold-time",
                "seconds a dropped player's seat is kept",
                [](ServerConfig& c) -> std::chrono::milliseconds& { return c.room.holdTime; }),
        roomSeconds("action_timeout", "--room-action-timeout",
                    "seconds a player has for a turn before auto-play takes over",
                    &RoomTableSettings::fActionTimeout),
        countIn(
            "room", "relief_gold", "--room-relief-gold", "gold the daily relief tops up to",
            [](ServerConfig& c) -> std::int64_t& { return c.room.reliefGold; }, 0,
            std::numeric_limits<std::int32_t>::max()),
        seconds("room", "takeover_wait", "--room-takeover-wait",
                "seconds to wait for another process running this room to let it go",
                [](ServerConfig& c) -> std::chrono::milliseconds& { return c.room.takeoverWait; }),
        roomText("welcome", "--room-welcome",
                 "message shown in every client's marquee after its logon (empty: none)",
                 &RoomSettings::welcome),
    };
    return settings;
}

}  // namespace tw::server
