#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/OwnUserAccount.h"
#include "engine/app/Application.h"

// The application object: the one place of global state every screen reaches, through
// GameApplication::shared(). It holds the player's own user record and copies of the stored
// settings the screens consult often, and the play-mode flag. At launch it runs the start
// scene, starts the background music and loads the stored settings; in the background it
// stops the frame loop and pauses the music; a failed save of the settings is shown to the
// player in a dialog, once. It is the account the login and room clients
// use (OwnUserAccount).
class GameApplication : public tw::Application, public OwnUserAccount {
  public:
    static constexpr const char* kBackgroundMusic = "backmusic.mp3";
    // "--settings FILE" on the command line keeps the stored settings in FILE.
    static constexpr const char* kSettingsOption = "--settings";
    // Shown once when the stored settings cannot be saved.
    static constexpr const char* kSettingsNotSaved = "设置无法保存：更改只在本次运行中有效。";

    GameApplication();
    ~GameApplication() override;

    // The running application object; none before one is made.
    static GameApplication* shared();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Reads the stored settings into the own record and the copies below, and sets the audio
    // volumes when either stored volume is not 0 (else the audio defaults stay).
    void loadStoredSettings();

    GlobalUserData* getUserData() { return &m_userData; }
    GlobalUserData* getOwnUserData() override { return &m_userData; }
    bool isAutoLogin() const override { return m_bIsAutoLogin; }
    void setAutoLogin(bool autoLogin) { m_bIsAutoLogin = autoLogin; }
    // The copy of `isForgetPass`: remember the account name and password digest.
    bool isRememberPassword() const override { return m_bIsForgetPass; }
    void setRememberPassword(bool remember) { m_bIsForgetPass = remember; }
    // Seconds since the application object was made (the program's start).
    double secondsSinceStart() const;

    bool isChinese = false;      // voice dialect: true Mandarin, false the regional dialect
    bool isPower = false;        // piano notes when a tile is raised
    bool isNetworkGame = false;  // true while the player is on the network game path

  protected:
    void describeOptions(CLI::App& app) override;
    // The start picture, then the main menu's.
    std::vector<std::string> picturesShownFirst() const override;
    // Every effect the start scene preloads.
    std::vector<std::string> effectsLoadedFirst() const override;

  private:
    void applySettingsOption();

    std::string m_settingsFile;  // --settings
    GlobalUserData m_userData;
    bool m_bIsAutoLogin = false;
    bool m_bIsForgetPass = false;
    std::chrono::steady_clock::time_point m_startTime;
};
