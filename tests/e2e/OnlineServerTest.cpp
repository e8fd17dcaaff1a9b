// The network game end to end against a real tilewright-server on loopback, started by the
// test in a temporary folder on SQLite, with two tilewright-bot players beside the game: the
// game (headless, in this process) registers through its screens by taps and typed text,
// sees the room in the room list with its load mark, enters it, sits, chooses piao and plays
// three whole hands by taps to their result screens; it says a chat phrase the bots hear,
// switches auto-play on and off, loses its room connection in the middle of a hand and comes
// back into the running hand within 10 s, and leaves with the back button. The three players
// must agree on every hand's scores, and every claim and declaration the game was told of
// must have been shown on its table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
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
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/e2e/HandOutcome.h"
#include "tests/e2e/ScreenTaps.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/LoggedPorts.h"
#include "tests/server/support/ScratchFolder.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

constexpr int kHands = 3;
// The bots' computer players think this many times as fast as a person, so a hand takes
// seconds; their connections and the server keep real time.
constexpr const char* kBotPace = "10";

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game showed of one hand: the piao choice before it, the hand in play, its
// result screen and outcome, and for every chair the room announced a claim or a
// declaration of, whether the table showed it.
struct HandOnScreen {
    bool piaoOffered = false;
    bool played = false;
    bool drawn = false;  // ended on an empty wall without a declaration: the draw sign, no result
    bool resultShown = false;
    bool drawSignShown = false;
    int draws = 0;  // as the room announced them, ahead of what the table has shown yet
    std::optional<HandOutcome> outcome;
    std::set<int> claims, claimsShown;
    std::set<int> declarations, declarationsShown;
};

class OnlineServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both roles bind a port the system picks and report it; the room list gives the
        // room's.
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{TW_SERVER_PROGRAM, "--login", "127.0.0.1:0", "--room",
                                     "127.0.0.1:0", "--registration", "", "--database",
                                     (folder / "server.sqlite3").string()},
            folder / "server.log");
        ASSERT_TRUE(server->start()) << TW_SERVER_PROGRAM;
        const auto ports = waitForLoggedPorts(*server, folder / "server.log", {"login", "room 1"});
        ASSERT_TRUE(ports) << fileText(folder / "server.log");
        login = "127.0.0.1:" + std::to_string(ports->front());
        bots = std::make_unique<ChildProcess>(
            std::vector<std::string>{TW_BOT_PROGRAM, "--login", login, "--count", "2", "--hands",
                                     "20", "--seconds", "900", "--piao", "1", "--pace", kBotPace,
                                     "--settings", (folder / "bots").string()},
            folder / "bots.log");
        ASSERT_TRUE(bots->start()) << TW_BOT_PROGRAM;
        tw::UserDefault::shared().setStringForKey("loginHost", login);
        LoadingScene::installAsNetworkGameEntry();
        ApplicationTableFacts::install();
        observeTheRoom();
        harness.runWithScene(MainSysMenu::scene());
        harness.advance(0.1);
    }
    void TearDown() override {
        tw::NotificationCenter::shared().removeAllObservers(this);
        harness.reset();
        MainSysMenu::setNetworkGameScene(nullptr);
        TableAppFacts::setSource(nullptr);
        if (bots) bots->signal(SIGCONT);
        bots.reset();
        server.reset();
    }

    // The room's records the game receives, written down per hand.
    void observeTheRoom() {
        auto& center = tw::NotificationCenter::shared();
        center.addObserver(this, EVENT_GAME_END, [this](tw::Ref* object) {
            if (auto* record = dynamic_cast<GameEndInfo*>(object)) {
                hands.back().outcome = HandOutcome::of(*record);
                hands.back().drawn = isDrawWithoutDeclaration(*record);
            }
            hands.emplace_back();
            ++handsEnded;
            pungTile = 0;
        });
        center.addObserver(this, EVENT_OPERATE_RESULT, [this](tw::Ref* object) {
            auto* result = dynamic_cast<GameOperateResult*>(object);
            if (result && (result->cbOperateCode & (WIK_PENG | WIK_GANG)) &&
                result->wOperateUser < 3) {
                hands.back().claims.insert(result->wOperateUser);
            }
            pungTile = 0;
        });
        center.addObserver(this, EVENT_LISTEN_CARD, [this](tw::Ref* object) {
            auto* declaration = dynamic_cast<GameListenCard*>(object);
            if (declaration && declaration->wChairID < 3) {
                hands.back().declarations.insert(declaration->wChairID);
            }
        });
        center.addObserver(this, EVENT_GAME_PLAY, [this](tw::Ref*) { ++rejoined; });
        center.addObserver(this, EVENT_OUT_CARD, [this](tw::Ref*) { pungTile = 0; });
        center.addObserver(this, EVENT_SEND_CARD, [this](tw::Ref*) { ++hands.back().draws; });
    }

    static bool isDrawWithoutDeclaration(const GameEndInfo& record) {
        if (record.wProvideUser != 0xFFFF || record.wLeftUser != 0xFFFF) return false;
        for (int chair = 0; chair < 3; ++chair) {
            if (record.bMingPai[chair]) return false;
        }
        return true;
    }

    static bool waitReal(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Frames, each after the real time it stands for, until `done` holds. The game's clock
    // never runs ahead of the server's, so whatever the game waits for in its own time, the
    // server had at least that long in real time.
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
        return ScreenTaps::running<Layer>();
    }
    void tapCentreOf(tw::Node* node) { ScreenTaps::tapCentreOf(harness, node); }
    void typeInto(SPTextFieldTTF* field, const std::string& text) {
        ScreenTaps::typeInto(harness, field, text);
    }

    // The player's part by taps: a win, declaration, kong or pung when offered; the
    // confirm of the triplets kept back; otherwise the tile in the highest slot that may go
    // (while declaring: one that keeps the hand ready): one tap a frame, the first raises it,
    // the next discards it.
    void tapForThePlayer(NetwrokProcessCenter* game) {
        SparrowCardLayer* table = game->tableLayer();
        OperateNofifyControl* prompt = table->operateControl();
        if (!prompt->isHidden()) {
            tapPromptButton(prompt);
            return;
        }
        if (table->isKouSelecting()) {
            if (tw::Node* menu = table->getChildByTag(SparrowCardLayer::kTagKouMenu)) {
                if (!menu->getChildren().empty()) tapCentreOf(menu->getChildren().front());
            }
            return;
        }
        SparrowCardControl* own = table->ownDisplay();
        if (!own->canDiscard() || !table->isTouchEnabled() || table->isGangSelecting()) return;
        CardSprite* last = nullptr;
        for (tw::Node* child : own->handSheet()->getChildren()) {
            auto* tile = dynamic_cast<CardSprite*>(child);
            if (!tile || (last && tile->slotIndex() < last->slotIndex())) continue;
            if (tile->cardValue() == pungTile) continue;
            if (table->isListenDiscarding() && !table->verdictOutCard(tile->cardValue())) continue;
            last = tile;
        }
        if (last && last->numberOfRunningActions() == 0) tapCentreOf(last);
    }
    void tapPromptButton(OperateNofifyControl* prompt) {
        if (prompt->numberOfRunningActions() > 0) return;
        for (std::uint8_t bit : {WIK_CHI_HU, WIK_LISTEN, WIK_GANG, WIK_PENG}) {
            tw::MenuItem* button = prompt->buttonOfAction(bit);
            if (button && button->isEnabled() && button->isVisible()) {
                tapCentreOf(button);
                pungTile = bit == WIK_PENG ? prompt->operateCard() : 0;
                return;
            }
        }
    }

    // Writes down what the screen shows of the current hand.
    void watch(NetwrokProcessCenter* game) {
        if (handsEnded > 0 && running<GameEndLayer>()) hands[handsEnded - 1].resultShown = true;
        if (running<NetwrokProcessCenter>() != game) return;
        if (handsEnded > 0 && !game->isPlaying() && game->drawSign()->isVisible()) {
            hands[handsEnded - 1].drawSignShown = true;
        }
        HandOnScreen& hand = hands.back();
        tw::Menu* start = game->startMenu();
        if (start && start->isVisible() && !game->isPlaying() && start->getChildren().size() == 3) {
            hand.piaoOffered = true;
        }
        if (game->isPlaying()) hand.played = true;
        SparrowCardLayer* table = game->tableLayer();
        for (int chair : hand.claims) {
            SparrowCardControl* display =
                table->displayOfViewSeat(table->convertUserChirdId(chair));
            if (display && display->meldCount() > 0) hand.claimsShown.insert(chair);
        }
        for (int chair : hand.declarations) {
            UserFaceInfo* panel = game->panelOfChair(chair);
            if (panel && panel->mingIcon() && panel->mingIcon()->isVisible()) {
                hand.declarationsShown.insert(chair);
            }
        }
    }

    // Plays by taps until the hand count reaches `hands`, pressing the piao or start button
    // and leaving the result screen whenever they come up; calls `during` on every frame.
    bool playHandsUntil(NetwrokProcessCenter* game, int count,
                        const std::function<void()>& during = {}) {
        return play(
            [&] {
                watch(game);
                if (handsEnded >= count && !game->isPlaying()) return true;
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
            240.0 * count);
    }

    // Every hand the game played: its screens, and the bots' outcome the same as the game's.
    void expectTheHandsSeenAlike(const NetwrokProcessCenter* game) {
        waitReal([&] {  // the bots write down the last hand as quickly as the game sees it
            const std::string log = fileText(folder / "bots.log");
            return outcomesInBotLog(log, "bot1").count(kHands) &&
                   outcomesInBotLog(log, "bot2").count(kHands);
        });
        const std::string log = fileText(folder / "bots.log");
        for (const char* bot : {"bot1", "bot2"}) {
            EXPECT_EQ(tableInBotLog(log, bot), game->ownTableID() + 1) << bot << " at our table";
        }
        const std::map<int, HandOutcome> bot1 = outcomesInBotLog(log, "bot1");
        const std::map<int, HandOutcome> bot2 = outcomesInBotLog(log, "bot2");
        for (int n = 1; n <= kHands; ++n) {
            SCOPED_TRACE("hand " + std::to_string(n));
            const HandOnScreen& hand = hands[n - 1];
            EXPECT_TRUE(hand.piaoOffered);
            EXPECT_TRUE(hand.played);
            ASSERT_TRUE(hand.outcome.has_value());
            if (hand.drawn) {
                EXPECT_TRUE(hand.drawSignShown && !hand.resultShown) << "a draw shows the sign";
            } else {
                EXPECT_TRUE(hand.resultShown && !hand.drawSignShown) << "the result screen";
            }
            ASSERT_TRUE(bot1.count(n) && bot2.count(n)) << log;
            EXPECT_EQ(bot1.at(n), *hand.outcome)
                << bot1.at(n).text() << " / " << hand.outcome->text();
            EXPECT_EQ(bot2.at(n), *hand.outcome)
                << bot2.at(n).text() << " / " << hand.outcome->text();
            EXPECT_EQ(hand.claimsShown, hand.claims) << "every claim is shown";
            EXPECT_EQ(hand.declarationsShown, hand.declarations) << "every declaration is shown";
            claims += static_cast<int>(hand.claims.size());
            declarations += static_cast<int>(hand.declarations.size());
        }
    }

    ScratchFolder folder;
    std::string login;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> bots;
    std::vector<HandOnScreen> hands = std::vector<HandOnScreen>(1);
    int handsEnded = 0;
    int rejoined = 0;
    // The tile of the own pung asked for and not yet settled: the player discards at once,
    // as the game allows, but keeps the two tiles the pung needs.
    std::uint8_t pungTile = 0;
    int claims = 0;
    int declarations = 0;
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

    // Hand 1 with a chat phrase once it runs; hand 2 with auto-play switched on and off.
    bool chatted = false;
    ASSERT_TRUE(playHandsUntil(game, 1, [&] {
        if (chatted || !game->isPlaying()) return;
        chatted = true;
        game->chatCallback(nullptr);
        harness.advance(0.3);
        game->chatLayer()->listViewDidClickRow(game->chatLayer()->listView(), 0);
    })) << fileText(folder / "bots.log");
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

    // Hand 3: the connection is cut in the middle and the bots are held still meanwhile, so
    // the hand is still running when the game is back; it must be back within 10 s.
    bool cut = false;
    double cutAt = 0;
    double backAt = 0;
    ASSERT_TRUE(playHandsUntil(game, kHands, [&] {
        if (!cut && game->isPlaying() && hands.back().draws >= 3) {
            cut = true;
            cutAt = harness.time();
            bots->signal(SIGSTOP);
            ::shutdown(game->roomClient()->getSocketDataWrapper()->getSocket()->getSocket(),
                       SHUT_RDWR);
        }
        if (cut && backAt == 0 && rejoined > 0) {
            backAt = harness.time();
            bots->signal(SIGCONT);
        }
    }));
    ASSERT_TRUE(cut);
    ASSERT_GT(backAt, 0) << "back in the running hand";
    EXPECT_LE(backAt - cutAt, 10.0);
    ASSERT_TRUE(play([&] {
        watch(game);
        return hands[kHands - 1].resultShown || hands[kHands - 1].drawSignShown;
    })) << "the last hand's end on screen";
    if (auto* result = running<GameEndLayer>()) result->playanginCallBack(nullptr);
    EXPECT_EQ(handsEnded, kHands);
    expectTheHandsSeenAlike(game);

    play([&] { return running<NetwrokProcessCenter>() == game && !game->isPlaying(); });
    game->backGameCallback(nullptr);
    EXPECT_TRUE(play([&] { return running<GamePlazaScene>() == plaza; }));
    RecordProperty("claims", claims);
    RecordProperty("declarations", declarations);
}

}  // namespace
