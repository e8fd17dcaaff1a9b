// The network game end to end against a real tilewright-server on loopback,
// started by the test, with two tilewright-bot players beside the game: the
// game (headless, in this process) registers through its screens by taps and
// typed text, sees the room in the room list with its load mark, enters it,
// sits, chooses piao and plays three whole hands by taps to their ends; it says
// a chat phrase the bots hear, switches auto-play on and off, loses its room
// connection in the middle of a hand and comes back into the running hand
// within 10 s, and leaves with the back button.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Classes/net/BSDSocket.h"
#include "Classes/net/SocketDataWrapper.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/SelectRoomLayer.h"
#include "Classes/plaza/UserLoginScene.h"
#include "Classes/plaza/UserRegisterScene.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"

extern char** environ;

namespace {

constexpr int kHands = 3;

// A free loopback port (taken from the kernel, then let go for the server to
// bind).
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A program started by the test, its output in a file, stopped (SIGTERM) at the
// end.
class Child {
  public:
    Child(const std::vector<std::string>& args, const std::filesystem::path& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool started() const { return m_pid > 0; }

  private:
    pid_t m_pid = -1;
};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OnlineServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tw_online_e2e_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        loginPort = freePort();
        roomPort = freePort();
        const std::string login = "127.0.0.1:" + std::to_string(loginPort);
        server = std::make_unique<Child>(
            std::vector<std::string>{TW_SERVER_PROGRAM, "--login", login, "--room",
                                     "127.0.0.1:" + std::to_string(roomPort), "--database",
                                     (folder / "server.sqlite3").string()},
            folder / "server.log");
        ASSERT_TRUE(server->started()) << TW_SERVER_PROGRAM;
        ASSERT_TRUE(waitReal([&] { return accepts(loginPort) && accepts(roomPort); }))
            << fileText(folder / "server.log");
        bots = std::make_unique<Child>(
            std::vector<std::string>{TW_BOT_PROGRAM, "--login", login, "--count", "2", "--hands",
                                     "20", "--seconds", "900", "--piao", "1", "--settings",
                                     (folder / "bots").string()},
            folder / "bots.log");
        ASSERT_TRUE(bots->started());
        tw::UserDefault::shared().setStringForKey("loginHost", login);
        LoadingScene::installAsNetworkGameEntry();
        ApplicationTableFacts::install();
        tw::NotificationCenter::shared().addObserver(this, EVENT_GAME_END,
                                                     [this](tw::Ref*) { ++handsEnded; });
        tw::NotificationCenter::shared().addObserver(this, EVENT_GAME_PLAY,
                                                     [this](tw::Ref*) { ++rejoined; });
        harness.runWithScene(MainSysMenu::scene());
        harness.advance(0.1);
    }
    void TearDown() override {
        tw::NotificationCenter::shared().removeAllObservers(this);
        harness.reset();
        MainSysMenu::setNetworkGameScene(nullptr);
        TableAppFacts::setSource(nullptr);
        bots.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    static bool waitReal(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Frames, each after the real time it stands for, until `done` holds.
    bool play(const std::function<bool()>& done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(
                std::chrono::duration<double>(tw::HeadlessTestHarness::kFrame));
            harness.frame();
        }
        return false;
    }
    template <class Layer>
    Layer* running() const {
        tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty() ||
            tw::Director::getInstance()->isTransitioning()) {
            return nullptr;
        }
        return dynamic_cast<Layer*>(scene->getChildren().front());
    }
    void tapCentreOf(tw::Node* node) {
        const tw::Rect box = node->boundingBox();
        const tw::Point centre = node->getParent()->convertToWorldSpace(
            box.origin + tw::Point{box.size.width / 2, box.size.height / 2});
        harness.tap(centre.x, centre.y);
    }
    void typeInto(SPTextFieldTTF* field, const std::string& text) {
        tapCentreOf(field->textField());
        harness.typeText(text);
    }

    // The player's part by taps: a claim or a win when offered (else the first
    // button), the ready declaration's confirm when it is asked, otherwise the
    // tile in the highest slot.
    void tapForThePlayer(NetwrokProcessCenter* game) {
        SparrowCardLayer* table = game->tableLayer();
        OperateNofifyControl* prompt = table->operateControl();
        if (!prompt->isHidden()) {
            if (prompt->numberOfRunningActions() > 0) return;
            for (std::uint8_t bit : {WIK_CHI_HU, WIK_LISTEN, WIK_GANG, WIK_PENG}) {
                tw::MenuItem* button = prompt->buttonOfAction(bit);
                if (button && button->isEnabled() && button->isVisible()) {
                    tapCentreOf(button);
                    claimsTapped += bit == WIK_PENG || bit == WIK_GANG ? 1 : 0;
                    declarationsTapped += bit == WIK_LISTEN ? 1 : 0;
                    return;
                }
            }
            return;
        }
        SparrowCardControl* own = table->ownDisplay();
        if (!own->canDiscard() || !table->isTouchEnabled() || table->isGangSelecting()) return;
        CardSprite* last = nullptr;
        for (tw::Node* child : own->handSheet()->getChildren()) {
            auto* tile = dynamic_cast<CardSprite*>(child);
            if (tile && (!last || tile->slotIndex() > last->slotIndex())) {
                last = tile;
            }
        }
        if (!last || last->numberOfRunningActions() > 0) return;
        tapCentreOf(last);
        tapCentreOf(last);
    }

    // Plays by taps until the hand count reaches `hands`, pressing the piao or
    // start button and leaving the result screen whenever they come up; calls
    // `during` on every frame.
    bool playHandsUntil(NetwrokProcessCenter* game, int hands,
                        const std::function<void()>& during = {}) {
        return play(
            [&] {
                if (handsEnded >= hands && !game->isPlaying()) return true;
                if (auto* result = running<GameEndLayer>()) {
                    result->playanginCallBack(nullptr);
                } else if (running<NetwrokProcessCenter>() == game) {
                    if (game->startMenu() && game->startMenu()->isVisible() && !game->isPlaying()) {
                        tapCentreOf(game->startMenu()->getChildren()[1]);
                    } else {
                        tapForThePlayer(game);
                    }
                }
                if (during) during();
                return false;
            },
            240.0 * hands);
    }

    std::filesystem::path folder;
    int loginPort = 0;
    int roomPort = 0;
    std::unique_ptr<Child> server;
    std::unique_ptr<Child> bots;
    int handsEnded = 0;
    int rejoined = 0;
    int claimsTapped = 0;
    int declarationsTapped = 0;
    tw::testing::ScopedSettingsFile settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};

TEST_F(OnlineServerTest, RegisterEnterPlayThreeHandsChatAutoPlayReconnectAndLeave) {
    harness.tap(362, 245);  // 网络游戏
    ASSERT_TRUE(play([&] { return running<UserLoginScene>() != nullptr; }));
    harness.tap(438, 300);  // 注册
    UserRegisterScene* registration = nullptr;
    ASSERT_TRUE(play([&] { return (registration = running<UserRegisterScene>()) != nullptr; }));
    typeInto(registration->accountField(), "真人玩家");
    typeInto(registration->passwordField(), "secret1");
    typeInto(registration->repeatField(), "secret1");
    harness.tap(240, 40);

    GamePlazaScene* plaza = nullptr;
    ASSERT_TRUE(play([&] { return (plaza = running<GamePlazaScene>()) != nullptr; }))
        << fileText(folder / "server.log");
    harness.frame();
    ASSERT_EQ(plaza->pages().size(), 1u);
    auto* tile = dynamic_cast<SelectRoomLayer*>(
        plaza->pages()[0]->getChildByTag(GamePlazaScene::kTagFirstTile));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->loadState(), 1) << "a few players: idle";
    EXPECT_NE(tile->loadMark(), nullptr);
    harness.tap(tile->getPositionX() + 90, tile->getPositionY() + 40);

    NetwrokProcessCenter* game = nullptr;
    ASSERT_TRUE(play([&] { return (game = running<NetwrokProcessCenter>()) != nullptr; }))
        << fileText(folder / "server.log");
    ASSERT_TRUE(play([&] { return game->startMenu() != nullptr; }));

    // Hand 1 with a chat phrase once it runs; hand 2 with auto-play switched on
    // and off.
    bool chatted = false;
    ASSERT_TRUE(playHandsUntil(game, 1, [&] {
        if (chatted || !game->isPlaying()) return;
        chatted = true;
        game->chatCallback(nullptr);
        harness.advance(0.3);
        game->chatLayer()->listViewDidClickRow(game->chatLayer()->listView(), 0);
    }));
    EXPECT_TRUE(waitReal([&] {
        return fileText(folder / "bots.log").find("hears") != std::string::npos;
    })) << "the bots hear the phrase";
    int trusteeStep = 0;
    ASSERT_TRUE(playHandsUntil(game, 2, [&] {
        if (!game->isPlaying()) return;
        const float y = game->stusteeLayer()->getPositionY();
        if (trusteeStep == 0) {
            game->setStusteeStatusCallback(game->trusteeItem());
            trusteeStep = 1;
        } else if (trusteeStep == 1 && y == 0) {
            trusteeStep = 2;  // the room confirmed: the bar is in
        } else if (trusteeStep == 2 && game->trusteeItem()->isEnabled()) {
            game->setStusteeStatusCallback(game->trusteeItem());
            trusteeStep = 3;
        }
    }));
    EXPECT_GE(trusteeStep, 2) << "auto-play went on";

    // Hand 3: the connection is cut in the middle; the game is back in the hand
    // within 10 s.
    bool cut = false;
    double cutAt = 0;
    double backAt = 0;
    ASSERT_TRUE(playHandsUntil(game, kHands, [&] {
        if (!cut && game->isPlaying() && game->tableLayer()->heapCount() <= 40) {
            cut = true;
            cutAt = harness.time();
            ::shutdown(game->roomClient()->getSocketDataWrapper()->getSocket()->getSocket(),
                       SHUT_RDWR);
        }
        if (cut && backAt == 0 && rejoined > 0) backAt = harness.time();
    }));
    ASSERT_TRUE(cut);
    ASSERT_GT(backAt, 0) << "back in the running hand";
    EXPECT_LE(backAt - cutAt, 10.0);
    EXPECT_EQ(handsEnded, kHands);

    play([&] { return running<NetwrokProcessCenter>() == game && !game->isPlaying(); });
    game->backGameCallback(nullptr);
    EXPECT_TRUE(play([&] { return running<GamePlazaScene>() == plaza; }));
    RecordProperty("claims", claimsTapped);
    RecordProperty("declarations", declarationsTapped);
}

}  // namespace
