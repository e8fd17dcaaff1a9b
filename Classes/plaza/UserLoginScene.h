#pragma once

#include "Classes/platform/PlatformCommands.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class MenuItemSprite;
class Ref;
class Scene;
}  // namespace tw
class SPTextFieldTTF;

// UserLoginScene is the login screen of the network game: the account and password fields,
// "记住密码" and "自动登陆", the commit, back and register buttons. Committing writes the
// account name and the password digest into the own user record and opens the waiting screen
// for a login; with automatic login on it commits by itself half a second after it first
// appears. A remembered password is shown masked as its stored digest and sent unchanged.
class UserLoginScene : public tw::Layer {
  public:
    static constexpr float kAutoLoginDelay = 0.5f;
    static constexpr const char* kEmptyInputTitle = "非法输入";
    static constexpr const char* kEmptyInputText = "用户名和密码不能为空!";

    static tw::Scene* scene();
    static UserLoginScene* node();
    bool init();

    void initLoginView();
    void userLoginCallback(tw::Ref* sender);
    void backCallback(tw::Ref* sender);
    void registerMeunCallback(tw::Ref* sender);
    void checkForgetPassword(tw::Ref* sender);
    void autoLogin(tw::Ref* sender);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    SPTextFieldTTF* accountField() const { return m_pAccountField; }
    SPTextFieldTTF* passwordField() const { return m_pPasswordField; }
    tw::MenuItem* commitItem() const { return m_pCommitItem; }
    tw::MenuItemSprite* rememberItem() const { return m_pRememberItem; }
    tw::MenuItemSprite* autoLoginItem() const { return m_pAutoLoginItem; }
    bool isRememberPassword() const { return m_bRemember; }
    bool isAutoLogin() const { return m_bAutoLogin; }

  private:
    void copyOwnRecord();
    void addButtons();
    void addCheckItems();

    SPTextFieldTTF* m_pAccountField = nullptr;   // a child
    SPTextFieldTTF* m_pPasswordField = nullptr;  // a child
    tw::MenuItem* m_pCommitItem = nullptr;
    tw::MenuItemSprite* m_pRememberItem = nullptr;
    tw::MenuItemSprite* m_pAutoLoginItem = nullptr;
    bool m_bRemember = false;
    bool m_bAutoLogin = false;
    char m_szName[32] = {};
    char m_szPassword[PASSWORD_FIELD_SIZE] = {};
};
