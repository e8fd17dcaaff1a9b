// The network game's way from the main menu to a table, by taps and typed text, against a
// loopback login peer and a loopback room peer: 网络游戏, the registration screen, the typed
// account and passwords, the waiting screen's registration, the room list, the room tile, the
// waiting screen's room entry and seat, the online table's piao choice and the ready.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Classes/platform/MD5.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TextConversion.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/SelectRoomLayer.h"
#include "Classes/plaza/UserLoginScene.h"
#include "Classes/plaza/UserRegisterScene.h"
#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/view/TableAppFacts.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/e2e/ScreenTaps.h"
#include "tests/platform/WireBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kOwnID = 4321;

std::string gbk(const std::string& utf8) { return UTF8ToGBK(utf8.c_str()); }

class OnlineFrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tw::UserDefault::shared().setStringForKey("loginHost",
                                                  "127.0.0.1:" + std::to_string(login.port()));
        LoadingScene::installAsNetworkGameEntry();
        ApplicationTableFacts::install();
        harness.runWithScene(MainSysMenu::scene());
        harness.advance(0.1);
    }
    void TearDown() override {
        harness.reset();
        MainSysMenu::setNetworkGameScene(nullptr);
        TableAppFacts::setSource(nullptr);
    }

    template <class Layer>
    Layer* running() const {
        return ScreenTaps::running<Layer>();
    }

    // Frames while both peers take what arrives, until `done` holds (a few real seconds at most).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            login.pump();
            room.pump();
            if (done()) return true;
            harness.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool received(LoopbackServer& peer, std::uint16_t main, std::uint16_t sub) {
        return runUntil([&] {
            for (const auto& packet : peer.packets()) {
                if (packet.Command.wMainCmdID == main && packet.Command.wSubCmdID == sub)
                    return true;
            }
            return false;
        });
    }
    void tapCentreOf(tw::Node* node) { ScreenTaps::tapCentreOf(harness, node); }
    void typeInto(SPTextFieldTTF* field, const std::string& text) {
        ScreenTaps::typeInto(harness, field, text);
    }

    tw::testing::ScopedSettingsFile settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
    LoopbackServer login;
    LoopbackServer room;
};

TEST_F(OnlineFrontEndTest, FromTheMainMenuToTheTableByTapsAndTypedText) {
    harness.tap(362, 245);  // 网络游戏
    ASSERT_TRUE(runUntil([&] { return running<UserLoginScene>() != nullptr; }));
    EXPECT_TRUE(app.isNetworkGame);
    harness.tap(438, 300);  // 注册
    UserRegisterScene* registration = nullptr;
    ASSERT_TRUE(runUntil([&] { return (registration = running<UserRegisterScene>()) != nullptr; }));
    typeInto(registration->accountField(), "新玩家");
    typeInto(registration->passwordField(), "pw1");
    typeInto(registration->repeatField(), "pw1");
    registration->checkItemCallback(nullptr);
    harness.tap(240, 40);  // 确定

    ASSERT_TRUE(received(login, MDM_GP_LOGON, SUB_GP_USER_REGISTER));
    const Bytes request = login.packets().back().Payload;
    EXPECT_EQ(std::string(request.begin() + 73, request.begin() + 73 + gbk("新玩家").size()),
              gbk("新玩家"));
    EXPECT_EQ(std::string(request.begin() + 105, request.begin() + 137), MD5Encode("pw1"));
    EXPECT_EQ(request[2], 2) << "female";
    WireBytes success(76);
    success.u32(0, kOwnID).text(44, gbk("新玩家"));
    ASSERT_TRUE(login.send(1, 100, success.bytes()));
    WireBytes entry(180);
    entry.u16(2, 302).u16(4, 1).u16(8, static_cast<std::uint16_t>(room.port()));
    entry.text(16, "127.0.0.1").u32(144, 200).text(148, gbk("新手房"));
    ASSERT_TRUE(login.send(2, 103, entry.bytes()));
    ASSERT_TRUE(login.send(2, 104));

    GamePlazaScene* plaza = nullptr;
    ASSERT_TRUE(runUntil([&] { return (plaza = running<GamePlazaScene>()) != nullptr; }));
    harness.frame();
    ASSERT_EQ(plaza->pages().size(), 1u);
    auto* tile = dynamic_cast<SelectRoomLayer*>(
        plaza->pages()[0]->getChildByTag(GamePlazaScene::kTagFirstTile));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->loadState(), 2) << "200 players: normal";
    harness.tap(tile->getPositionX() + 90, tile->getPositionY() + 40);

    ASSERT_TRUE(received(room, MDM_GR_LOGON, 2));
    WireBytes own(96);
    own.u32(4, kOwnID).text(12, gbk("新玩家")).u16(46, 0xFFFF).u16(48, 0xFFFF).u8(50, 1);
    ASSERT_TRUE(room.send(2, 100, own.bytes()));
    ASSERT_TRUE(room.send(4, 100, WireBytes(4).u16(0, 1).bytes()));
    ASSERT_TRUE(received(room, MDM_GR_USER, SUB_GR_USER_SIT_REQ));
    ASSERT_TRUE(
        room.send(2, 101, WireBytes(12).u32(0, kOwnID).u16(4, 0).u16(6, 1).u8(8, 2).bytes()));

    NetwrokProcessCenter* table = nullptr;
    ASSERT_TRUE(runUntil([&] { return (table = running<NetwrokProcessCenter>()) != nullptr; }));
    EXPECT_EQ(table->ownChair(), 1);
    ASSERT_TRUE(received(room, MDM_GF_FRAME, SUB_GF_ENTER_TABLE));
    ASSERT_TRUE(room.send(101, 101, WireBytes(72).u8(10, 1).bytes()));
    ASSERT_TRUE(runUntil([&] { return table->startMenu() != nullptr; }));
    harness.frame();
    tapCentreOf(table->startMenu()->getChildren()[1]);  // 飘一
    ASSERT_TRUE(received(room, MDM_GF_FRAME, SUB_GF_USER_READY));
    bool piaoFirst = false;
    for (const auto& packet : room.packets()) {
        if (packet.Command.wMainCmdID == MDM_GF_GAME &&
            packet.Command.wSubCmdID == SUB_C_PIAO_CARD) {
            piaoFirst = packet.Payload == Bytes{1};
            break;
        }
        if (packet.Command.wMainCmdID == MDM_GF_FRAME &&
            packet.Command.wSubCmdID == SUB_GF_USER_READY)
            break;
    }
    EXPECT_TRUE(piaoFirst);

    table->backGameCallback(nullptr);
    ASSERT_TRUE(runUntil([&] { return running<GamePlazaScene>() == plaza; }));
}

}  // namespace
