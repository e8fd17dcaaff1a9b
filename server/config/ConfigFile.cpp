/*
 * Turns TOML text into calls of Setting::apply on a ServerConfig. load reads the whole file and
 * hands it to loadText, which walks the top-level entries; applyTable then looks up each key, has
 * textOf turn its value into text and lets the setting check and store it. The first error ends
 * the walk and gains context on its way out: setting name, room number, file path. Settings
 * applied before the error stay in the config, so after an error it is only partly filled.
 */
#include "server/config/ConfigFile.h"

#include <toml++/toml.h>

#include <fstream>
#include <sstream>

#include "server/config/Setting.h"

namespace tw::server {

namespace {

// The value as the text the setting reads, or none when its type does not fit.
std::optional<std::string> textOf(const toml::node& node, Setting::Type type) {
    // Count takes TOML integers only, so workers = 2.0 is a wrong type, while Seconds takes both
    // 30 and 2.5.
    switch (type) {
        case Setting::Type::Text:
            if (const auto* text = node.as_string()) return text->get();
            return std::nullopt;
        case Setting::Type::Count:
            if (const auto* number = node.as_integer()) return std::to_string(number->get());
            return std::nullopt;
        case Setting::Type::Seconds:
            if (const auto* number = node.as_integer()) return std::to_string(number->get());
            if (const auto* number = node.as_floating_point()) {
                std::ostringstream out;
                out << number->get();
                return out.str();
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// The returned pointer stays valid because Setting::all hands out one static list.
const Setting* find(const std::string& section, const std::string& key) {
    for (const Setting& setting : Setting::all()) {
        if (section == setting.section && key == setting.key) return &setting;
    }
    return nullptr;
}

std::optional<std::string> applyTable(const std::string& section, const toml::table& table,
                                      ServerConfig& config) {
    for (const auto& [key, node] : table) {
        const std::string name = section + "." + std::string(key.str());
        const Setting* setting = find(section, std::string(key.str()));
        if (setting == nullptr) return "unknown setting " + name;
        const auto text = textOf(node, setting->type);
        if (!text) return "wrong type for " + name;
        // apply's message says only what is accepted, so the name goes in front: workers = 0 gives
        // "server.workers: a whole number from 1 to 64".
        if (auto error = setting->apply(config, *text)) return name + ": " + *error;
    }
    return std::nullopt;
}

// [[room]] tables: the first sets the room the flags also set, each further one is a room of
// its own that starts from the defaults.
std::optional<std::string> applyRooms(const toml::array& rooms, ServerConfig& config) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const auto* table = rooms[i].as_table();
        if (table == nullptr) return "room: each [[room]] entry must be a table";
        // Room settings write to config.room whichever room is meant, so a further room is read
        // into a scratch config of which only the room part is kept.
        ServerConfig scratch;
        ServerConfig& target = i == 0 ? config : scratch;
        if (auto error = applyTable("room", *table, target)) {
            return "room " + std::to_string(i + 1) + ": " + *error;
        }
        if (i > 0) config.moreRooms.push_back(scratch.room);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ConfigFile::loadText(const std::string& text, ServerConfig& config) {
    try {
        const toml::table root = toml::parse(text);
        for (const auto& [section, node] : root) {
            const auto* rooms = node.as_array();
            // An array under any other name falls through to the table check below and is reported
            // as an unknown setting.
            if (rooms != nullptr && section.str() == "room") {
                if (auto error = applyRooms(*rooms, config)) return error;
                continue;
            }
            const auto* table = node.as_table();
            if (table == nullptr) return "unknown setting " + std::string(section.str());
            if (auto error = applyTable(std::string(section.str()), *table, config)) return error;
        }
    } catch (const toml::parse_error& error) {
        std::ostringstream message;
        message << "not valid TOML at line " << error.source().begin.line << ": "
                << error.description();
        return message.str();
    }
    return std::nullopt;
}

std::optional<std::string> ConfigFile::load(const std::filesystem::path& file,
                                            ServerConfig& config) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + file.string();
    std::ostringstream text;
    text << in.rdbuf();
    if (auto error = loadText(text.str(), config)) return file.string() + ": " + *error;
    return std::nullopt;
}

}  // namespace tw::server
