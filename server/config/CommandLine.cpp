/*
 * Turns the arguments into a Result: either a config to run with, perhaps with an operator
 * message, or an exit code and the text to print. CLI11 first collects the flags as plain strings;
 * the config file is then loaded and the given flags are applied over it, and the combined rooms
 * are checked. The message flags are validated last. The first error ends the parse through
 * usageError.
 */
#include "server/config/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <map>

#include "Classes/platform/TableFrameMessages.h"
#include "server/config/ConfigFile.h"
#include "server/config/Setting.h"
#include "server/login/GbkText.h"

namespace tw::server {

namespace {

constexpr const char* kProgram = "tilewright-server";

// A bad command line or config file: one line "tilewright-server: reason", exit status 2,
// as every program of the project reports it.
CommandLine::Result usageError(const std::string& reason) {
    // The reason may span lines, as parser errors can; breaks become spaces and trailing ones are
    // cut, so "bad value\n" ends as "bad value".
    std::string line = reason;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    CommandLine::Result result;
    result.exit = true;
    result.exitCode = 2;
    result.message = std::string(kProgram) + ": " + line + " (see " + kProgram + " --help)\n";
    return result;
}

CommandLine::Result exitWith(int code, std::string message) {
    CommandLine::Result result;
    result.exit = true;
    result.exitCode = code;
    result.message = std::move(message);
    return result;
}

// The message type bits the game's scenes act on.
constexpr unsigned kKnownMessageBits =
    SMT_INFO | SMT_EJECT | SMT_CLOSE_GAME | SMT_CANCEL | SMT_CLOSE_ROOM;

// A whole number written in decimal or as 0x… hexadecimal.
std::optional<unsigned> parseNumber(const std::string& text) {
    // A bare "0x" is too short to count as hexadecimal; read as decimal it stops at the 'x' and is
    // refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // The whole text must be used: "12a" and "-1" fail, as do an empty string and a value too big
    // for unsigned. "0x10" gives 16 and "010" gives 10.
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// The operator's message as the flags give it; an error when the room client could not
// show it as given.
std::optional<std::string> readSendMessage(const std::string& text, const std::string& type,
                                           const std::string& room, CommandLine::SendMessage& out) {
    if (text.empty()) return "--send-message: the text is empty";
    // One byte of the client's field is held back for the terminating zero.
    constexpr std::size_t kMaxBytes = sizeof(CMD_GF_Message::szContent) - 1;
    // GBK never takes more bytes than UTF-8 for the same text.
    const std::string gbk = GbkText::fromUtf8(text, text.size());
    // Empty input was refused above, so an empty result here means the conversion failed.
    if (gbk.empty()) return "--send-message: the text is not valid UTF-8";
    if (gbk.size() > kMaxBytes) {
        return "--send-message: the text is longer than " + std::to_string(kMaxBytes) +
               " bytes in GBK";
    }
    const auto bits = parseNumber(type);
    // The known bits add up to 0x7003. 0x1002 passes, while 0x0004 leaves a bit outside the mask
    // and is refused.
    if (!bits || *bits == 0 || (*bits & ~kKnownMessageBits) != 0) {
        return "--message-type: a nonzero set of the bits 0x0001, 0x0002, 0x1000, 0x2000, 0x4000";
    }
    const auto roomId = parseNumber(room);
    // The bound keeps the cast below exact: 65536 would wrap to 0, which means every room.
    if (!roomId || *roomId > 65535) return "--message-room: a room id, or 0 for every room";
    // Written after all the checks, so `out` is untouched when an error is returned.
    out.text = text;
    out.type = static_cast<std::uint16_t>(*bits);
    out.roomId = static_cast<std::uint16_t>(*roomId);
    return std::nullopt;
}

}  // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments,
                                       const std::string& version) {
    CLI::App app("The login role and device registration of Tilewright", kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + version);
    std::string configFile;
    app.add_option("--config", configFile, "TOML config file")->check(CLI::ExistingFile);
    std::string messageText;
    std::string messageType = "0x0001";
    std::string messageRoom = "0";
    app.add_option("--send-message", messageText,
                   "leave TEXT for the players of the rooms in the database and end");
    app.add_option("--message-type", messageType,
                   "bits of the message's type: 0x0001 marquee (default), 0x0002 dialog, "
                   "0x1000 dialog then leave the table, 0x2000 dialog with cancel");
    app.add_option("--message-room", messageRoom, "id of the room (default 0: every room)");
    // Each option keeps a reference to its string here. A map leaves those references valid as
    // more entries are added; a growing vector would not.
    std::map<std::string, std::string> given;
    for (const Setting& setting : Setting::all()) {
        app.add_option(setting.flag, given[setting.flag], setting.help)
            ->option_text(std::string("[") + setting.section + "] " + setting.key);
    }
    // CLI11's vector overload takes the arguments in reverse order, reading from the back.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // The help and version exceptions derive from ParseError, so their handlers must come first,
    // or --help would end as a usage error with status 2.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return exitWith(0, app.help());
    } catch (const CLI::CallForVersion&) {
        return exitWith(0, std::string(kProgram) + " " + version + "\n");
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    Result result;
    if (!configFile.empty()) {
        if (auto error = ConfigFile::load(configFile, result.config)) {
            return usageError(*error);
        }
    }
    for (const Setting& setting : Setting::all()) {
        // Asks whether the flag was given, not whether its string is empty, so an absent flag
        // cannot overwrite a value from the file.
        if (app.count(setting.flag) == 0) continue;
        if (auto error = setting.apply(result.config, given[setting.flag])) {
            return usageError(std::string(setting.flag) + ": " + *error);
        }
    }
    // Waits until file and flags are merged, since a flag may complete or change what the file
    // says about the rooms.
    if (auto error = result.config.checkRooms()) return usageError(*error);
    // By count, so that --send-message with an empty text still reaches readSendMessage and gets
    // its error instead of starting the server.
    if (app.count("--send-message") > 0) {
        SendMessage message;
        if (auto error = readSendMessage(messageText, messageType, messageRoom, message)) {
            return usageError(*error);
        }
        result.sendMessage = message;
    } else if (app.count("--message-type") > 0 || app.count("--message-room") > 0) {
        // Both strings have defaults, so the counts are what shows that a flag was given without
        // its message.
        return usageError("--message-type and --message-room go with --send-message");
    }
    return result;
}

}  // namespace tw::server
