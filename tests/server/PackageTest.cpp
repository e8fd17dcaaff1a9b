/*
 * Unpacks the built package without installing it and follows the paths its own files name. The
 * systemd unit leads to the server program and its config, and the start script leads to the game
 * and its resources. Those absolute paths are looked up below the scratch root, so nothing depends
 * on what the machine has installed in those places.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "server/config/ConfigFile.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed check
// on its text.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key=` in a systemd unit, or empty.
std::string unitValue(const std::string& unit, const std::string& key) {
    std::smatch match;
    // The key must stand at the start of a line, so User does not match inside DynamicUser=. Group
    // 2 runs to the end of that line: "User=tilewright" gives "tilewright". The key is put into
    // the pattern unescaped.
    const std::regex line("(^|\\n)" + key + "=([^\\n]*)");
    return std::regex_search(unit, match, line) ? match[2].str() : std::string();
}

// The .deb that cpack made for this build, unpacked into a scratch root.
class PackageTest : public testing::Test {
  protected:
    void SetUp() override {
        // The folder is expected to hold one package; among several, the last one visited is
        // taken, and the order of visiting is unspecified.
        for (const auto& entry : fs::directory_iterator(TW_PACKAGE_DIR)) {
            if (entry.path().extension() == ".deb") package = entry.path();
        }
        ASSERT_FALSE(package.empty()) << "no .deb in " << TW_PACKAGE_DIR;
        // dpkg -x just extracts the files: it runs no maintainer script and registers nothing with
        // the system.
        ASSERT_EQ(
            ChildProcess::run({"/usr/bin/dpkg", "-x", package.string(), (folder / "root").string()},
                              folder / "dpkg.log"),
            0)
            << readFile(folder / "dpkg.log");
        // The control part, with postinst, conffiles and the dependencies, is not among the
        // extracted files and needs its own step.
        ASSERT_EQ(ChildProcess::run(
                      {"/usr/bin/dpkg-deb", "-e", package.string(), (folder / "control").string()},
                      folder / "dpkg.log"),
                  0)
            << readFile(folder / "dpkg.log");
    }

    // Drops the leading slash, because joining a path with an absolute one would discard the
    // scratch root: "/usr/bin/tilewright" becomes root/usr/bin/tilewright. The path must not be
    // empty.
    fs::path root(const std::string& path) const { return folder / "root" / path.substr(1); }

    ScratchFolder folder;
    fs::path package;
};

TEST_F(PackageTest, TheUnitFindsTheServerAndItsConfigWhereItExpectsThem) {
    const std::string unit = readFile(root("/usr/lib/systemd/system/tilewright-server.service"));
    ASSERT_FALSE(unit.empty());
    std::smatch exec;
    const std::string execStart = unitValue(unit, "ExecStart");
    // The whole command has to match, so a further flag in ExecStart would fail here.
    ASSERT_TRUE(std::regex_match(execStart, exec, std::regex(R"((\S+) --config (\S+))")))
        << execStart;
    const fs::path program = root(exec[1].str());
    const fs::path config = root(exec[2].str());
    ASSERT_TRUE(fs::exists(program)) << exec[1];
    // The unit runs the program as the user tilewright, so the execute right for others is the one
    // checked.
    EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);
    ASSERT_TRUE(fs::exists(config)) << exec[2];
    EXPECT_EQ(unitValue(unit, "User"), "tilewright");
    EXPECT_EQ(unitValue(unit, "Restart"), "on-failure");
    EXPECT_EQ(unitValue(unit, "StateDirectory"), "tilewright");

    // The shipped config is one the server accepts, with its database in the state folder.
    tw::server::ServerConfig settings;
    const auto error = tw::server::ConfigFile::load(config, settings);
    EXPECT_FALSE(error) << *error;
    // rfind from position 0 can match just at the start, which makes this a test for the prefix.
    EXPECT_EQ(settings.database.rfind("/var/lib/tilewright/", 0), 0u) << settings.database;
    // Being listed in conffiles lets dpkg keep an administrator's changes to the config on an
    // upgrade.
    EXPECT_NE(readFile(folder / "control/conffiles").find(exec[2].str()), std::string::npos);

    // The maintainer script makes the unit's user and state folder.
    const std::string postinst = readFile(folder / "control/postinst");
    EXPECT_NE(postinst.find("adduser --system --group"), std::string::npos);
    EXPECT_NE(postinst.find("/var/lib/tilewright"), std::string::npos);

    // Starts the unpacked program itself, which shows that it loads and runs.
    EXPECT_EQ(ChildProcess::run({program.string(), "--version"}, folder / "version.log"), 0);
    EXPECT_NE(readFile(folder / "version.log").find("tilewright-server"), std::string::npos);
}

TEST_F(PackageTest, TheGameStartsFromItsScriptWithItsResources) {
#ifndef TW_PACKAGE_HAS_GAME
    GTEST_SKIP() << "this build has no game to package";
#endif
    const std::string script = readFile(root("/usr/bin/tilewright"));
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(script, exec, std::regex(R"(exec (/\S+) "\$@")"))) << script;
    EXPECT_TRUE(fs::exists(root(exec[1].str()))) << exec[1];
    std::smatch resources;
    // Takes the default from the shell form ${NAME:-path}, the folder used when the variable is
    // unset or empty.
    ASSERT_TRUE(
        std::regex_search(script, resources, std::regex(R"(TILEWRIGHT_RESOURCES:-(/\S+)\})")))
        << script;
    EXPECT_TRUE(fs::exists(root(resources[1].str() + "/HelloWorld.png"))) << resources[1];

    // The game loads these itself, so the linker names them nowhere the package tools look.
    std::smatch depends;
    const std::string control = readFile(folder / "control/control");
    ASSERT_TRUE(std::regex_search(control, depends, std::regex(R"(\nDepends: ([^\n]*))")))
        << control;
    for (const char* package : {"libcurl4", "libsdl2-mixer-2.0-0"}) {
        // The name must be a whole entry: "libcurl4 (>= 7)" matches, "libcurl4-dev" does not.
        EXPECT_TRUE(std::regex_search(depends[1].str(),
                                      std::regex(std::string(R"((^|, ))") + package + "( |,|$)")))
            << package << " not in " << depends[1];
    }
}

}  // namespace
