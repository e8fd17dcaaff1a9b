#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// The command line of tilewright-bot.
struct BotOptions {
    long count = 1;
    long hands = 0;        // 0: no limit
    double seconds = 600;  // the run ends after this long in any case
    long pace = 1;         // the computer player thinks this many times as fast as a person
    std::string login;     // HOST or HOST:PORT; empty: the stored loginHost setting
    std::string prefix = "bot";
    std::string room;
    int piao = -1;
    std::string settings;  // the bots' own stored settings (their password digests)
    long logins = 16;      // logins under way at once
    bool quiet = false;    // print failures only
};

void describeBotCommandLine(CLI::App& app, BotOptions& options);
