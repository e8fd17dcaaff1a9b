#include "server/config/CommandLine.h"

#include <CLI/CLI.hpp>
#include <map>

#include "server/config/ConfigFile.h"
#include "server/config/Setting.h"

namespace tw::server {

namespace {

constexpr const char* kProgram = "tilewright-server";

// A bad command line or config file: one line "tilewright-server: reason", exit status 2,
// as every program of the project reports it.
CommandLine::Result usageError(const std::string& reason) {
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

}  // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments,
                                       const std::string& version) {
    CLI::App app("The login role and device registration of Tilewright", kProgram);
    app.set_version_flag("--version", std::string(kProgram) + " " + version);
    std::string configFile;
    app.add_option("--config", configFile, "TOML config file")->check(CLI::ExistingFile);
    std::map<std::string, std::string> given;
    for (const Setting& setting : Setting::all()) {
        app.add_option(setting.flag, given[setting.flag], setting.help)
            ->option_text(std::string("[") + setting.section + "] " + setting.key);
    }
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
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
        if (app.count(setting.flag) == 0) continue;
        if (auto error = setting.apply(result.config, given[setting.flag])) {
            return usageError(std::string(setting.flag) + ": " + *error);
        }
    }
    return result;
}

}  // namespace tw::server
