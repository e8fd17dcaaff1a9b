// The login screen: the input check, the password digest, the two check boxes and the
// automatic login.
#include "Classes/platform/MD5.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/UserLoginScene.h"
#include "Classes/plaza/UserRegisterScene.h"
#include "Classes/shell/MainSysMenu.h"
#include "engine/nodes/MenuItem.h"
#include "tests/plaza/PlazaTestSupport.h"

namespace {

// Opens the login screen over the root scene, fills its two fields and commits, by a tap or by
// calling the callback directly. A commit that passes the input check writes name and password to
// the application's user data and hands the waiting screen a job, which the recorder catches. The
// screen reads the stored user and the two switches when it is built, so tests set these before
// opening it.
class UserLoginSceneTest : public PlazaSceneTest {
  protected:
    UserLoginScene* open() {
        tw::Scene* scene = UserLoginScene::scene();
        show(scene);
        // Relies on the login layer being the scene's first child; with another type in front the
        // result is null.
        return dynamic_cast<UserLoginScene*>(scene->getChildren().front());
    }
    void type(SPTextFieldTTF* field, const std::string& text) {
        // Typed text is added to what the field holds, so the old content is cleared first. The
        // field keeps the keyboard afterwards.
        field->setString("");
        field->attachWithIME();
        harness.typeText(text);
    }
};

TEST_F(UserLoginSceneTest, AnEmptyAccountOrPasswordIsRefusedWithAnAlert) {
    // One round leaves out the name, the other the password; either alone is enough for a refusal.
    for (const auto& [name, password] :
         {std::pair<std::string, std::string>{"", "pw"}, {"player", ""}}) {
        UserLoginScene* login = open();
        type(login->accountField(), name);
        type(login->passwordField(), password);
        login->userLoginCallback(nullptr);
        harness.frame();
        AlertView* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(harness.isTextShown("非法输入"));
        EXPECT_TRUE(harness.isTextShown("用户名和密码不能为空!"));
        EXPECT_TRUE(jobs.entries.empty());
        // The alert and the screen are both removed, so that the second round starts from the root
        // scene and cannot find the first round's alert.
        alert->removeFromParent();
        tw::Director::getInstance()->popScene();
        harness.frame();
    }
}

TEST_F(UserLoginSceneTest, ARememberedDigestGoesUnchangedAndATypedPasswordIsDigestedOnce) {
    const std::string digest = MD5Encode("secret");
    std::strcpy(own().szName, "老玩家");
    std::strcpy(own().szPassword, digest.c_str());
    UserLoginScene* login = open();
    EXPECT_EQ(login->accountField()->getString(), "老玩家");
    EXPECT_EQ(login->passwordField()->getString(), digest);
    EXPECT_FALSE(harness.isTextShown(digest)) << "shown masked";
    tapCentreOf(login->commitItem());
    harness.frame();
    // Digesting the remembered value again would store the digest of a digest, which would no
    // longer match the password.
    EXPECT_STREQ(own().szPassword, digest.c_str());
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_EQ(jobs.entries[0].job.target, TargetLoginServer);
    EXPECT_FALSE(jobs.entries[0].job.isRegister);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), jobs.entries[0].scene);

    // The login scene stayed on the stack below the waiting scene, so the same pointer is good
    // again after the pop.
    tw::Director::getInstance()->popScene();
    harness.frame();
    type(login->passwordField(), "newpass");
    login->userLoginCallback(nullptr);
    // Once the field holds something other than the remembered digest, the commit digests it.
    EXPECT_STREQ(own().szPassword, MD5Encode("newpass").c_str());
}

TEST_F(UserLoginSceneTest, ALongAccountNameIsCutToThirtyOneBytesOnACharacterBoundary) {
    UserLoginScene* login = open();
    type(login->accountField(), std::string(25, 'x'));
    EXPECT_EQ(login->accountField()->getString().size(), 25u);
    const std::string chinese = "一二三四五六七八九十一";  // 11 characters, 33 bytes
    type(login->accountField(), chinese);
    type(login->passwordField(), "pw");
    login->userLoginCallback(nullptr);
    // 31 bytes would hold ten characters of 3 bytes and the first byte of the eleventh. That
    // broken character is dropped, which leaves 30.
    EXPECT_EQ(std::string(own().szName), chinese.substr(0, 30));
}

TEST_F(UserLoginSceneTest, SwitchingRememberOffAlsoSwitchesAutomaticLoginOffAndDisablesIt) {
    app.setRememberPassword(true);
    app.setAutoLogin(true);
    UserLoginScene* login = open();
    EXPECT_TRUE(login->autoLoginItem()->isEnabled());
    // The callback flips the switch: this call turns remembering off and the next one turns it on
    // again.
    login->checkForgetPassword(nullptr);
    EXPECT_FALSE(login->isRememberPassword());
    EXPECT_FALSE(login->isAutoLogin());
    EXPECT_FALSE(login->autoLoginItem()->isEnabled());
    harness.frame();
    EXPECT_TRUE(harness.isDrawn("check_btn.png"));
    EXPECT_FALSE(harness.isDrawn("check_select.png"));
    login->checkForgetPassword(nullptr);
    EXPECT_TRUE(login->isRememberPassword());
    // Turning remembering on only makes the automatic login available again; it does not bring
    // back its earlier setting.
    EXPECT_FALSE(login->isAutoLogin());
    EXPECT_TRUE(login->autoLoginItem()->isEnabled());
    login->autoLogin(nullptr);
    std::strcpy(own().szName, "a");
    std::strcpy(own().szPassword, "b");
    // Both fields need some text, or the commit would end in the alert for empty input.
    login->accountField()->setString("a");
    login->passwordField()->setString("b");
    login->userLoginCallback(nullptr);
    EXPECT_TRUE(app.isRememberPassword());
    EXPECT_TRUE(app.isAutoLogin());
}

TEST_F(UserLoginSceneTest, AutomaticLoginStartsHalfASecondAfterTheScreenWithCommitDisabled) {
    app.setRememberPassword(true);
    app.setAutoLogin(true);
    std::strcpy(own().szName, "auto");
    std::strcpy(own().szPassword, MD5Encode("pw").c_str());
    UserLoginScene* login = open();
    // The button is off during the wait, so a tap cannot start a second login beside the automatic
    // one.
    EXPECT_FALSE(login->commitItem()->isEnabled());
    harness.advance(0.4);
    EXPECT_TRUE(jobs.entries.empty());
    // 0.4 and 0.2 seconds together pass the half second, so the job falls in this step.
    harness.advance(0.2);
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_FALSE(login->commitItem()->isEnabled());
    harness.advance(0.3);
    EXPECT_TRUE(login->commitItem()->isEnabled()) << "enabled once the screen is left";
    tw::Director::getInstance()->popScene();
    // A full second is twice the delay, enough for a second automatic login to show itself.
    harness.advance(1);
    EXPECT_EQ(jobs.entries.size(), 1u) << "coming back does not log in again";
}

TEST_F(UserLoginSceneTest, RegisterOpensTheRegistrationScreenAndBackPops) {
    UserLoginScene* login = open();
    login->registerMeunCallback(nullptr);
    // Gives the change of scene time to end before the running scene is read.
    harness.advance(0.5);
    tw::Scene* running = tw::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<UserRegisterScene*>(running->getChildren().front()), nullptr);
    tw::Director::getInstance()->popScene();
    harness.frame();
    login->backCallback(nullptr);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

TEST_F(UserLoginSceneTest, TheMainMenusNetworkGameItemOpensTheLoginScreen) {
    // The menu gets the scene from a function set on the class, so the menu itself need not know
    // the login screen.
    MainSysMenu::setNetworkGameScene([] { return UserLoginScene::scene(); });
    MainSysMenu* menu = MainSysMenu::node();
    menu->networkGameCallback(nullptr);
    harness.advance(0.3);
    EXPECT_TRUE(app.isNetworkGame);
    tw::Scene* running = tw::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<UserLoginScene*>(running->getChildren().front()), nullptr);
    EXPECT_TRUE(harness.isTextShown("用户登陆"));
    // The function is kept for the whole process and would otherwise still be set in later tests.
    MainSysMenu::setNetworkGameScene(nullptr);
}

// With a real keyboard (a desktop) nothing covers the fields, so none is lifted: the masked
// password stays on its plate.
TEST_F(UserLoginSceneTest, WithoutAnOnScreenKeyboardTheMaskedPasswordStaysOnItsPlate) {
    // The height has to be set before a field is attached, since the lift is worked out when the
    // keyboard shows.
    harness.backend().setScreenKeyboardHeight(0);
    UserLoginScene* login = open();
    type(login->passwordField(), "secret");
    ASSERT_TRUE(login->passwordField()->textField()->isAttached());
    harness.frame();
    const tw::DrawRecord* stars = nullptr;
    for (const tw::DrawRecord& record : harness.drawList()) {
        // Six letters are drawn as six stars, and this text finds the password among the draw
        // records.
        if (record.text == "******") stars = &record;
    }
    ASSERT_NE(stars, nullptr);
    const std::vector<tw::DrawRecord> plates = harness.drawnWithTexture("textfield_back.png");
    ASSERT_EQ(plates.size(), 2u);
    // Both fields have the same plate picture. Heights count upwards, so the smaller middle
    // belongs to the lower plate, that of the password.
    const float lowerPlate =
        std::min(plates[0].destination.getMidY(), plates[1].destination.getMidY());
    EXPECT_NEAR(stars->destination.getMidY(), lowerPlate, 3)
        << "the field was lifted off its plate";
}

}  // namespace
