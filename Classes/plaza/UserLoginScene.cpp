/*
 * Runs the login form between the application's user record and the waiting screen. init reads the
 * two options, copies the record, builds the form from both and schedules one update, which starts
 * the delayed commit if automatic login is on. onEnter fills the fields from the record again each
 * time the screen comes up. A commit, by button or by delay, stores the options, name and password
 * digest and then pushes the waiting scene; until then the ticks change only this screen's own
 * flags.
 */
#include "Classes/plaza/UserLoginScene.h"

#include <string>

#include "Classes/platform/MD5.h"
#include "Classes/platform/WireText.h"
#include "Classes/plaza/CheckItemLook.h"
#include "Classes/plaza/LoadingSceneLink.h"
#include "Classes/plaza/LoginFormLayout.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/UserRegisterScene.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/shell/GameApplication.h"
#include "engine/actions/PerformSelector.h"
#include "engine/core/Create.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"

namespace {
tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

// Null when there is no application object, so callers test the result before using it.
GlobalUserData* ownRecord() {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData() : nullptr;
}
}  // namespace

tw::Scene* UserLoginScene::scene() {
    UserLoginScene* layer = node();
    if (!layer) return nullptr;
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(layer);
    return scene;
}

UserLoginScene* UserLoginScene::node() { return tw::create<UserLoginScene>(&UserLoginScene::init); }

bool UserLoginScene::init() {
    setTouchEnabled(true);
    // The options are read before the view is built, because the commit button and both check
    // items take their starting state from them. Without an application both stay off.
    if (const GameApplication* app = GameApplication::shared()) {
        m_bAutoLogin = app->isAutoLogin();
        m_bRemember = app->isRememberPassword();
    }
    copyOwnRecord();
    initLoginView();
    scheduleUpdate();
    return true;
}

void UserLoginScene::copyOwnRecord() {
    const GlobalUserData* user = ownRecord();
    // Without a record the buffers keep what they hold, which at first is empty text.
    if (!user) return;
    copyUtf8Field(m_szName, sizeof m_szName, fieldText(user->szName, sizeof user->szName));
    copyUtf8Field(m_szPassword, sizeof m_szPassword,
                  fieldText(user->szPassword, sizeof user->szPassword));
}

void UserLoginScene::initLoginView() {
    const float x0 = LoginFormLayout::x0();
    const float h = winSize().height;
    LoginFormLayout::addBackgroundAndTitle(this, "用户登陆");
    addButtons();
    LoginFormLayout::addLabel(this, "帐号:", tw::Point(x0 + 45, 205));
    LoginFormLayout::addLabel(this, "密码:", tw::Point(x0 + 45, 155));
    // The check row follows the window's middle while the fields stand at fixed heights: in a
    // window 320 high these captions lie at 320 / 2 - 60 = 100, below the password field at 150.
    LoginFormLayout::addLabel(this, "记住密码", tw::Point(x0 + 90, h / 2 - 60));
    LoginFormLayout::addLabel(this, "自动登陆", tw::Point(x0 + 210, h / 2 - 60));
    LoginFormLayout::addFieldBackground(this, tw::Point(x0 + 95, 200));
    LoginFormLayout::addFieldBackground(this, tw::Point(x0 + 95, 150));
    // Each field stands 5 points right of and 2 above the corner of its background, so the text
    // starts inside the picture.
    m_pAccountField =
        LoginFormLayout::addField(this, "<请输入帐号>", tw::Point(x0 + 100, 202), false);
    m_pAccountField->setString(m_szName);
    m_pPasswordField =
        LoginFormLayout::addField(this, "<请输入密码>", tw::Point(x0 + 100, 152), true);
    m_pPasswordField->setString(m_szPassword);
    addCheckItems();
}

void UserLoginScene::addButtons() {
    const tw::Size win = winSize();
    m_pCommitItem = tw::MenuItemImage::create("commit_icon.png", "commit_select.png",
                                              [this](tw::Ref* s) { userLoginCallback(s); });
    m_pCommitItem->setPosition(win.width / 2, 40);
    // With automatic login on, the button starts disabled, so the user does not commit by hand
    // while the delayed commit is pending; onExit enables it again.
    m_pCommitItem->setEnabled(!m_bAutoLogin);
    tw::MenuItem* back = tw::MenuItemImage::create("backmeun_icon.png", "backmeun_select.png",
                                                   [this](tw::Ref* s) { backCallback(s); });
    back->setAnchorPoint(tw::Point(0, 1));
    back->setPosition(10, win.height - 7);
    tw::MenuItem* registration =
        tw::MenuItemImage::create("register_icon.png", "register_select.png",
                                  [this](tw::Ref* s) { registerMeunCallback(s); });
    registration->setAnchorPoint(tw::Point(0, 1));
    // The anchor is the left edge, so the item's own width is taken off to leave 10 points on the
    // right: 60 wide in a window of 480, it starts at 410.
    registration->setPosition(win.width - registration->getContentSize().width - 10,
                              win.height - 7);
    tw::Menu* menu = tw::Menu::create({m_pCommitItem, back, registration});
    menu->setPosition(0, 0);
    menu->setKeyboardEnabled(true, back);
    addChild(menu, 1);
}

void UserLoginScene::addCheckItems() {
    const float x0 = LoginFormLayout::x0();
    const float h = winSize().height;
    m_pRememberItem =
        CheckItemLook::create(m_bRemember, [this](tw::Ref* s) { checkForgetPassword(s); });
    m_pRememberItem->setPosition(x0 + 70, h / 2 - 50);
    m_pAutoLoginItem = CheckItemLook::create(m_bAutoLogin, [this](tw::Ref* s) { autoLogin(s); });
    m_pAutoLoginItem->setPosition(x0 + 190, h / 2 - 50);
    // The automatic login item can be clicked only while the password is remembered;
    // checkForgetPassword keeps this in step on later clicks.
    m_pAutoLoginItem->setEnabled(m_bRemember);
    tw::Menu* menu = tw::Menu::create({m_pRememberItem, m_pAutoLoginItem});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void UserLoginScene::update(float) {
    // One update is enough: it starts the delayed commit after the screen is built, and staying
    // scheduled would start another at each frame.
    unscheduleUpdate();
    if (m_bAutoLogin) {
        tw::performSelector(this, kAutoLoginDelay, [this] { userLoginCallback(nullptr); });
    }
}

void UserLoginScene::onEnter() {
    tw::Layer::onEnter();
    // This also runs on return from a scene pushed above, so a name and digest stored meanwhile,
    // for example by a registration, appear here. Text typed but not committed is replaced by the
    // record's.
    copyOwnRecord();
    m_pAccountField->setString(m_szName);
    m_pPasswordField->setString(m_szPassword);
}

void UserLoginScene::onExit() {
    // The button may still be disabled from an automatic login; enabling it here lets the user
    // commit by hand after coming back.
    m_pCommitItem->setEnabled(true);
    // Editing ends with the screen, so the keyboard does not stay open for a field in a scene that
    // is no longer shown.
    m_pAccountField->detachWithIME();
    m_pPasswordField->detachWithIME();
    tw::Layer::onExit();
}

void UserLoginScene::checkForgetPassword(tw::Ref*) {
    // Forgetting the password also takes automatic login with it, tick and flag together.
    // Remembering it again only makes that item clickable and does not tick it.
    if (m_bRemember) {
        m_bRemember = false;
        m_bAutoLogin = false;
        CheckItemLook::setTicked(m_pAutoLoginItem, false);
        m_pAutoLoginItem->setEnabled(false);
    } else {
        m_bRemember = true;
        m_pAutoLoginItem->setEnabled(true);
    }
    CheckItemLook::setTicked(m_pRememberItem, m_bRemember);
}

void UserLoginScene::autoLogin(tw::Ref*) {
    m_bAutoLogin = !m_bAutoLogin;
    CheckItemLook::setTicked(m_pAutoLoginItem, m_bAutoLogin);
}

void UserLoginScene::userLoginCallback(tw::Ref*) {
    const std::string account = m_pAccountField->getString();
    const std::string password = m_pPasswordField->getString();
    // Tested before anything is stored, so a commit with an empty field leaves the record and the
    // application's options as they were.
    if (account.empty() || password.empty()) {
        if (AlertView* alert =
                AlertView::alertView(kEmptyInputTitle, kEmptyInputText, nullptr, "确定", nullptr)) {
            alert->show();
        }
        return;
    }
    GameApplication* app = GameApplication::shared();
    GlobalUserData* user = ownRecord();
    if (!app || !user) return;
    app->setAutoLogin(m_bAutoLogin);
    app->setRememberPassword(m_bRemember);
    copyUtf8Field(user->szName, sizeof user->szName, account);
    // Text equal to the stored field is the digest that was put into the input, and hashing it
    // again would give the digest of a digest. Any other text counts as typed and is hashed:
    // typing "abc" stores 32 characters, on return the input holds those 32, and the next commit
    // finds them equal and keeps them.
    if (password != fieldText(user->szPassword, sizeof user->szPassword)) {
        copyUtf8Field(user->szPassword, sizeof user->szPassword, MD5Encode(password.c_str()));
    }
    // The job names only the target and the kind of login, not the account, so the record has to
    // be filled before this. The login screen stays on the stack under the pushed scene.
    tw::Scene* loading = LoadingSceneLink::make({TargetLoginServer, false, nullptr});
    if (loading) tw::Director::getInstance()->pushScene(loading);
}

void UserLoginScene::backCallback(tw::Ref*) { tw::Director::getInstance()->popScene(); }

void UserLoginScene::registerMeunCallback(tw::Ref*) {
    if (tw::Scene* registration = UserRegisterScene::scene()) {
        tw::Director::getInstance()->pushScene(registration);
    }
}
