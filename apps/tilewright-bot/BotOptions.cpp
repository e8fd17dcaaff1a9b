/*
 * Describes the program's options to CLI11 and ties each to a field of the caller's BotOptions.
 * Nothing is parsed here: the lambdas and string bindings write through references later, so both
 * objects must still exist when the caller parses. An option that is not given leaves its field at
 * the default from the struct.
 */
#include "apps/tilewright-bot/BotOptions.h"

#include "engine/cli/CommandLine.h"

void describeBotCommandLine(CLI::App& app, BotOptions& options) {
    app.name("tilewright-bot");
    app.description(
        "Headless players for the network game: each logs in (registering its account on first "
        "use), enters a room, sits down, chooses piao and plays with the computer player's "
        "decisions. Ends by itself after --hands hands or --seconds seconds.");
    // The setter receives an unsigned 64-bit number; the bounds 1 and 10000 keep it well within a
    // long.
    tw::addWholeNumber(
        app, "--count", [&options](std::uint64_t n) { options.count = static_cast<long>(n); }, 1,
        10000, "bots in this process (default 1)");
    tw::addWholeNumber(
        app, "--hands", [&options](std::uint64_t n) { options.hands = static_cast<long>(n); }, 1,
        1000000, "hands each bot plays before it stands up (default: no limit)");
    // The upper bound is 604800 seconds, one week.
    tw::addWholeNumber(
        app, "--seconds", [&options](std::uint64_t n) { options.seconds = static_cast<double>(n); },
        1, 86400 * 7, "the run ends after this many seconds (default 600)");
    tw::addWholeNumber(
        app, "--pace", [&options](std::uint64_t n) { options.pace = static_cast<long>(n); }, 1, 100,
        "the computer player thinks this many times as fast as a person (default 1)");
    app.add_option("--login", options.login,
                   "login server HOST or HOST:PORT (default: the loginHost setting, 127.0.0.1)");
    app.add_option("--name", options.prefix,
                   "account names are this followed by 1, 2, ... (default \"bot\")");
    app.add_option("--room", options.room, "the room's name (default: the first room listed)");
    // The field starts at -1, outside the range 0 to 2, which is how the player tells that no
    // choice was given and draws one for each hand.
    tw::addWholeNumber(
        app, "--piao", [&options](std::uint64_t n) { options.piao = static_cast<int>(n); }, 0, 2,
        "piao choice 0, 1 or 2 (default: a random one each hand)");
    tw::addWholeNumber(
        app, "--logins", [&options](std::uint64_t n) { options.logins = static_cast<long>(n); }, 1,
        1000, "logins under way at once (default 16)");
    app.add_flag("--quiet", options.quiet, "print only the bots that give up");
    app.add_option("--settings", options.settings,
                   "the bots' settings file, which keeps their password digests (default: "
                   "bots beside the game's settings)");
}
