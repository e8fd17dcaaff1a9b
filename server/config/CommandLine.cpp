#include "server/config/CommandLine.h"

#include <CLI/CLI.hpp>
#include <map>

#include "server/config/ConfigFile.h"
#include "server/config/Setting.h"

namespace tw::server {

namespace {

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
    CLI::App app("tilewright-server: the login role and device registration of Tilewright",
                 "tilewright-server");
    app.set_version_flag("--version", "tilewright-server " + version);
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
        return exitWith(0, "tilewright-server " + version + "\n");
    } catch (const CLI::ParseError& error) {
        return exitWith(2, std::string(error.what()) + "\n");
    }
    Result result;
    if (!configFile.empty()) {
        if (auto error = ConfigFile::load(configFile, result.config)) {
            return exitWith(2, *error + "\n");
        }
    }
    for (const Setting& setting : Setting::all()) {
        if (app.count(setting.flag) == 0) continue;
        if (auto error = setting.apply(result.config, given[setting.flag])) {
            return exitWith(2, std::string(setting.flag) + ": " + *error + "\n");
        }
    }
    return result;
}

}  // namespace tw::server
