#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tw-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = dir / "tilewright" / "settings";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(UserDefaultTest, MissingKeysGiveDefaultsAndValuesSurviveAReload) {
    {
        tw::UserDefault settings(file);
        EXPECT_EQ(settings.getStringForKey("username"), "");
        EXPECT_FALSE(settings.getBoolForKey("isAutoLogin"));
        EXPECT_FLOAT_EQ(settings.getFloatForKey("musicVolume", 0.25f), 0.25f);
        settings.setStringForKey("username", "张三=a\\b\nc");
        settings.setBoolForKey("isAutoLogin", true);
        settings.setFloatForKey("musicVolume", 0.5f);
    }
    tw::UserDefault again(file);
    EXPECT_EQ(again.getStringForKey("username"), "张三=a\\b\nc");
    EXPECT_TRUE(again.getBoolForKey("isAutoLogin"));
    EXPECT_FLOAT_EQ(again.getFloatForKey("musicVolume"), 0.5f);
}

TEST_F(UserDefaultTest, FileIsPrivateAndNoTemporaryIsLeft) {
    tw::UserDefault settings(file);
    settings.setStringForKey("password", "0123456789abcdef0123456789abcdef");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(UserDefaultTest, DamagedFileIsLoggedAndReadAsEmpty) {
    for (const char* content : {"garbage", "tilewright-settings 1\nno equals sign\n",
                                "tilewright-settings 1\nkey=bad\\qescape\n"}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content;
        std::vector<std::string> lines;
        auto previous = tw::setLogSink([&](const std::string& l) { lines.push_back(l); });
        tw::UserDefault settings(file);
        tw::setLogSink(previous);
        EXPECT_FALSE(settings.hasKey("key")) << content;
        ASSERT_EQ(lines.size(), 1u) << content;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos);
    }
}

TEST_F(UserDefaultTest, FailedWriteKeepsTheOldFileAndReportsIt) {
    tw::UserDefault settings(file);
    settings.setStringForKey("username", "old");
    fs::create_directory(file.string() + ".tmp");  // the temporary cannot be created
    auto previous = tw::setLogSink([](const std::string&) {});
    settings.setStringForKey("username", "new");
    tw::setLogSink(previous);
    EXPECT_FALSE(settings.lastWriteSucceeded());
    EXPECT_EQ(tw::UserDefault(file).getStringForKey("username"), "old");
    fs::remove(file.string() + ".tmp");
}

}  // namespace
