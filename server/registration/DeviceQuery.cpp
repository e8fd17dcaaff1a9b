/*
 * Turns the query parameters of a device registration into DeviceFacts, or yields none if one of
 * them is unfit. valueOf finds a parameter, text adds the length and character limits, and parse
 * applies the stricter rules for the install id and the game number. It is all or nothing: facts
 * are filled only after the last check.
 */
#include "server/registration/DeviceQuery.h"

#include <charconv>

namespace tw::server {

namespace {

constexpr std::size_t kMaxInstallId = 64;
constexpr std::size_t kMaxPlatform = 32;
constexpr std::size_t kMaxPlatformVersion = 128;
constexpr std::size_t kMaxGameVersion = 32;

bool isIdChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

// Printable text: no control characters (UTF-8 beyond ASCII is allowed).
bool isPrintable(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// A repeated key counts as missing, so no choice between two values arises. The pointer leads into
// the query and holds only as long as that does.
const std::string* valueOf(const std::multimap<std::string, std::string>& query, const char* key) {
    if (query.count(key) != 1) return nullptr;
    return &query.find(key)->second;
}

// The limit counts bytes, so a multi-byte character uses up several of them.
std::optional<std::string> text(const std::multimap<std::string, std::string>& query,
                                const char* key, std::size_t maxLength) {
    const std::string* value = valueOf(query, key);
    if (value == nullptr || value->empty() || value->size() > maxLength || !isPrintable(*value))
        return std::nullopt;
    return *value;
}

}  // namespace

std::optional<DeviceFacts> DeviceQuery::parse(
    const std::multimap<std::string, std::string>& query) {
    DeviceFacts facts;
    const auto installId = text(query, "PMac", kMaxInstallId);
    const auto platform = text(query, "PIos", kMaxPlatform);
    const auto platformVersion = text(query, "PVer", kMaxPlatformVersion);
    const auto gameVersion = text(query, "GameVer", kMaxGameVersion);
    const std::string* game = valueOf(query, "Game");
    // For the game only its presence is tested here; its value is checked as a number below.
    if (!installId || !platform || !platformVersion || !gameVersion || game == nullptr)
        return std::nullopt;
    for (char c : *installId) {
        if (!isIdChar(c)) return std::nullopt;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(game->data(), game->data() + game->size(), number);
    // The whole value must be digits: "12a" stops before the end, "-1" and "70000" parse but fall
    // outside 0 to 65535, and a number too large for int sets the error.
    if (game->empty() || error != std::errc() || end != game->data() + game->size() || number < 0 ||
        number > 65535)
        return std::nullopt;
    facts.installId = *installId;
    facts.platform = *platform;
    facts.platformVersion = *platformVersion;
    facts.game = number;
    facts.gameVersion = *gameVersion;
    return facts;
}

}  // namespace tw::server
