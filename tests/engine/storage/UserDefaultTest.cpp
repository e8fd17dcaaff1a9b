/*
 * Runs UserDefault against real files in a temporary folder of each test's own. Values are set
 * through one object and read back through a second one on the same path, so what is compared has
 * been through the file. The other tests break something on purpose (the content, the reader, the
 * size limit, the folder's permissions) and check three things: what stays on disk, what stays in
 * memory, and what the log and the write-failure listener are told. The listener, the umask, the
 * signal handler and the size limit belong to the whole process, so each is put back after use.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as it is, so contents can be compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts what the write-failure listener is told while it lives.
class FailureListener {
  public:
    FailureListener() {
        // The callback holds this, so the object must stay where it is while registered. It is
        // registered for the class, not for one UserDefault, and so hears of failures from objects
        // made later too.
        tw::UserDefault::setWriteFailureListener([this](const fs::path& f) { files.push_back(f); });
    }
    // Without this a failed save in a later test would call into a destroyed listener.
    ~FailureListener() { tw::UserDefault::setWriteFailureListener(nullptr); }
    std::vector<fs::path> files;
};

// Files larger than a few bytes cannot be written while it lives: a save fails on write,
// for root too (who may write to read-only folders).
class TinyFileSizeLimit {
  public:
    TinyFileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, but when it
        // is ignored the write returns an error (EFBIG) that the save can handle.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        tiny.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // Comes last, after the limit is back, so that no write can meet the small limit with the
        // signal's default action in force.
        std::signal(SIGXFSZ, m_handler);
    }

  private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side apart. Ids
        // are reused, so SetUp also removes what an earlier run may have left.
        dir = fs::temp_directory_path() /
              ("tw-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Only the path is set here. Unless a test plants something, neither the file nor its
        // folder exists, and the first save has to create both.
        file = dir / "tilewright" / "settings";
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have made the folder read-only, and then remove_all could not delete what is
        // in it. The error code takes the failure when the folder was never made.
        fs::permissions(file.parent_path(), fs::perms::owner_all, ec);
        fs::remove_all(dir);
    }
    void plant(const std::string& content) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the content is in the
        // file before a test opens it.
        std::ofstream(file, std::ios::binary) << content;
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets the tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir, file;
};

TEST_F(UserDefaultTest, MissingKeysGiveDefaultsAndValuesSurviveAReload) {
    {
        // The block ends this object's life before the file is read again, so nothing can come
        // from its memory.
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

// Many keys at once keep earlier keys, take the last of a repeated key, and reach the file.
TEST_F(UserDefaultTest, SeveralKeysSetTogetherSurviveAReload) {
    {
        tw::UserDefault settings(file);
        settings.setStringForKey("kept", "1");
        settings.setStringsForKeys({{"a", "x"}, {"b", "y"}, {"a", "z"}});
    }
    tw::UserDefault again(file);
    EXPECT_EQ(again.getStringForKey("kept"), "1");
    EXPECT_EQ(again.getStringForKey("a"), "z");
    EXPECT_EQ(again.getStringForKey("b"), "y");
}

// A key set to the value it holds leaves the file alone (a bot process logs in thousands of
// times); a new value, or any value after a failed save, is written.
TEST_F(UserDefaultTest, ASetThatChangesNothingLeavesTheFileAlone) {
    tw::UserDefault settings(file);
    settings.setStringForKey("isAutoLogin", "false");
    settings.setStringForKey("other", "1");
    // Changes the file behind the object's back. Any save would replace "planted", so finding it
    // still there shows that none happened.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "planted";
    settings.setStringForKey("isAutoLogin", "false");
    // The value was stored as the text "false". The bool setter must arrive at the same text to
    // count as no change.
    settings.setBoolForKey("isAutoLogin", false);
    EXPECT_EQ(contentOf(file), "planted");
    // This save writes the values held in memory, which is why "other" is back in the file
    // although the planted content did not have it.
    settings.setStringForKey("isAutoLogin", "true");
    tw::UserDefault again(file);
    EXPECT_EQ(again.getStringForKey("isAutoLogin"), "true");
    EXPECT_EQ(again.getStringForKey("other"), "1");
}

TEST_F(UserDefaultTest, FileIsPrivateAndNoTemporaryIsLeft) {
    tw::UserDefault settings(file);
    // With a umask of 0 nothing is masked off, so the 0600 checked below has to come from the save
    // itself.
    const mode_t previous = ::umask(0);  // a permissive umask must not widen the file
    settings.setStringForKey("password", "0123456789abcdef0123456789abcdef");
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings"});
}

TEST_F(UserDefaultTest, ALinkPlantedAtTheTemporaryNameIsNotWrittenThrough) {
    // Lies outside the settings folder, so folderEntries() does not list it.
    const fs::path victim = dir / "victim";
    fs::create_directories(file.parent_path());
    std::ofstream(victim) << "precious";
    // A save that opened one of these names without care would follow the link and overwrite the
    // victim. The links must also survive: the last check expects all three still beside the new
    // file.
    for (const char* name : {"settings.tmp", "settings.tmp-0", "settings.damaged.tmp"}) {
        fs::create_symlink(victim, file.parent_path() / name);
    }
    tw::UserDefault settings(file);
    settings.setStringForKey("password", "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(settings.lastWriteSucceeded());
    EXPECT_EQ(contentOf(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(tw::UserDefault(file).getStringForKey("password"),
              "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"settings", "settings.damaged.tmp",
                                                         "settings.tmp", "settings.tmp-0"}));
}

TEST_F(UserDefaultTest, DamagedFileIsLoggedAndItsBadLinesSkipped) {
    // "garbage" has two faults, no header and a line without '=', yet one log line is expected for
    // it as for the others. In the third text the key is readable but its escape is not, so the
    // key must be absent.
    for (const char* content : {"garbage", "tilewright-settings 1\nno equals sign\n",
                                "tilewright-settings 1\nkey=bad\\qescape\n"}) {
        plant(content);
        tw::testing::LogCapture log;
        tw::UserDefault settings(file);
        EXPECT_FALSE(settings.hasKey("key")) << content;
        ASSERT_EQ(log.lines().size(), 1u) << content;
        EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos);
    }
}

TEST_F(UserDefaultTest, OneBadLineCostsNoOtherKeyAndTheDamagedFileIsKept) {
    // Two of the lines are bad: "no equals", and fontFile, whose value ends in a lone backslash
    // once the CRLF is taken off. The four other keys must live on.
    const std::string damaged =
        "tilewright-settings 1\r\nloginHost=h:7601\r\nno equals\r\naccount=bob\r\n"
        "password=0123\r\nfontFile=/f.ttf\\\r\nfutureKey=1\r\n";
    plant(damaged);
    tw::testing::LogCapture log;
    {
        tw::UserDefault settings(file);
        EXPECT_EQ(settings.getStringForKey("loginHost"), "h:7601");
        EXPECT_EQ(settings.getStringForKey("account"), "bob");
        EXPECT_EQ(settings.getStringForKey("password"), "0123");
        EXPECT_FALSE(settings.hasKey("fontFile"));
        settings.setStringForKey("musicVolume", "0.5");
        EXPECT_TRUE(settings.lastWriteSucceeded());
        // The kept copy has the original bytes, CRLF and bad lines included, not a rewritten form
        // of what could be read.
        EXPECT_EQ(contentOf(settings.damagedFile()), damaged);
        // Kept once: a later save leaves the kept copy alone.
        std::ofstream(settings.damagedFile()) << "looked at";
        settings.setStringForKey("musicVolume", "0.25");
        EXPECT_EQ(contentOf(settings.damagedFile()), "looked at");
    }
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_TRUE(log.contains("kept the damaged settings file"));
    tw::UserDefault again(file);
    EXPECT_EQ(again.getStringForKey("loginHost"), "h:7601");
    EXPECT_EQ(again.getStringForKey("account"), "bob");
    // No getter asked for this key before the saves, yet it has to be carried over into the
    // rewritten file.
    EXPECT_EQ(again.getStringForKey("futureKey"), "1");
    EXPECT_EQ(again.getStringForKey("musicVolume"), "0.25");
}

TEST_F(UserDefaultTest, AnUnreadableFileIsLoggedAndNeverOverwritten) {
    // Injected failures stand for what root would not see with mode 0000.
    for (int error : {EACCES, EIO, EISDIR}) {
        plant("tilewright-settings 1\nloginHost=h\n");
        tw::testing::LogCapture log;
        FailureListener listener;
        // The second argument replaces the reading of the file, so each errno can be tried
        // whatever user runs the test. The file itself stays readable, which lets contentOf check
        // it below.
        tw::UserDefault settings(file, [error](const fs::path&) {
            tw::SettingsFileRead read;
            read.status = tw::SettingsFileRead::Status::Failed;
            read.error = error;
            return read;
        });
        EXPECT_TRUE(log.contains("cannot be read (" + std::string(std::strerror(error)) + ")"));
        settings.setStringForKey("loginHost", "other");
        settings.setStringForKey("account", "bob");
        EXPECT_FALSE(settings.lastWriteSucceeded());
        EXPECT_EQ(settings.getStringForKey("loginHost"), "other");  // kept in memory
        EXPECT_EQ(contentOf(file), "tilewright-settings 1\nloginHost=h\n");
        // Both sets fail to save, but the listener hears of it once. Each round has a new listener
        // and a new UserDefault, so the count starts afresh.
        EXPECT_EQ(listener.files, std::vector<fs::path>{file});
    }
}

TEST_F(UserDefaultTest, AFileOfModeZeroIsNotTakenForAMissingOne) {
    plant("tilewright-settings 1\nloginHost=h\n");
    fs::permissions(file, fs::perms::none);
    const tw::SettingsFileRead read = tw::SettingsFileRead::from(file);
    if (::geteuid() == 0) {
        // Root reads it all the same; the refusal is by errno, checked above.
        EXPECT_EQ(read.status, tw::SettingsFileRead::Status::Read);
    } else {
        EXPECT_EQ(read.status, tw::SettingsFileRead::Status::Failed);
        EXPECT_EQ(read.error, EACCES);
    }
    // Works in spite of mode 0000, since deleting needs rights on the folder, not on the file.
    fs::remove(file);
    fs::create_directories(file);  // a folder in its place fails to read for root too
    const tw::SettingsFileRead folder = tw::SettingsFileRead::from(file);
    EXPECT_EQ(folder.status, tw::SettingsFileRead::Status::Failed);
    EXPECT_EQ(folder.error, EISDIR);
    EXPECT_EQ(tw::SettingsFileRead::from(dir / "none").status,
              tw::SettingsFileRead::Status::Absent);
}

TEST_F(UserDefaultTest, FailedWriteKeepsTheOldFileAndIsToldOnce) {
    tw::UserDefault settings(file);
    settings.setStringForKey("username", "old");
    tw::testing::LogCapture log;
    FailureListener listener;
    {
        // Lives for this block only. Both saves inside fail, and the reads and the last save below
        // need the normal limit back.
        TinyFileSizeLimit limit;
        settings.setStringForKey("username", "new");
        EXPECT_FALSE(settings.lastWriteSucceeded());
        settings.setStringForKey("username", "newer");
    }
    EXPECT_EQ(listener.files, std::vector<fs::path>{file});
    // The log is held to two lines in all for the two failed saves, while the listener is called
    // once.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("could not save settings file"));
    EXPECT_EQ(tw::UserDefault(file).getStringForKey("username"), "old");
    // A failed save must not leave its half-written temporary behind.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings"});
    // A failed write does not stick: the same object saves again once writing works, unlike one
    // whose file could not be read at the start.
    settings.setStringForKey("username", "newest");
    EXPECT_TRUE(settings.lastWriteSucceeded());
    EXPECT_EQ(tw::UserDefault(file).getStringForKey("username"), "newest");
}

TEST_F(UserDefaultTest, AReadOnlyFolderFailsTheSave) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only folders";
    tw::UserDefault settings(file);
    settings.setStringForKey("username", "old");
    // Read and execute still allow the file to be opened, so "old" can be read back below; only
    // creating or renaming entries is refused.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    tw::testing::LogCapture log;
    FailureListener listener;
    settings.setStringForKey("username", "new");
    EXPECT_FALSE(settings.lastWriteSucceeded());
    EXPECT_EQ(listener.files.size(), 1u);
    EXPECT_EQ(tw::UserDefault(file).getStringForKey("username"), "old");
}

}  // namespace
