/*
 * Starts the program and holds the state shared between screens. The constructor publishes the
 * object through two global pointers, one for the screens and one for the account clients, and the
 * destructor withdraws them. At launch the settings file is chosen first, then the start scene and
 * music begin, and then the stored values are copied into the members. Screens read those copies,
 * so a later change in the store does not reach them until loadStoredSettings runs or a setter is
 * called.
 */
#include "Classes/shell/GameApplication.h"

#include <cstring>
#include <string>
#include <vector>

#include "Classes/shell/EnterStartScene.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/shell/SoundEffectList.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/cli/CommandLine.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

// Not owned; it points at the object made last and is cleared by that object's destructor.
GameApplication* s_sharedApplication = nullptr;

// Copies `text` into a fixed field with its terminating zero, cut at a character boundary so
// that a long UTF-8 name never ends in half a character.
template <std::size_t N>
void copyText(char (&field)[N], const std::string& text) {
    std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    // text[length] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx),
    // the cut moves back. With N = 5 and "ab" plus a three-byte character, length goes 4, 3, 2 and
    // only "ab" is kept. Text that fits skips the loop.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    // Clearing the whole field supplies the terminating zero, since length is at most N - 1, and
    // removes the tail of a longer earlier text.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), length);
}

void showSettingsNotSaved(const std::filesystem::path&) {
    AlertView* alert =
        AlertView::alertView("提示", GameApplication::kSettingsNotSaved, nullptr, nullptr, nullptr);
    if (alert != nullptr) alert->show();
}

}  // namespace

GameApplication::GameApplication() : m_startTime(std::chrono::steady_clock::now()) {
    s_sharedApplication = this;
    OwnUserAccount::setShared(this);
}

GameApplication::~GameApplication() {
    // Each pointer is cleared only if it still names this object, so a newer one that has taken
    // over stays published.
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
    if (OwnUserAccount::shared() == this) OwnUserAccount::setShared(nullptr);
    tw::UserDefault::setWriteFailureListener(nullptr);
}

GameApplication* GameApplication::shared() { return s_sharedApplication; }

double GameApplication::secondsSinceStart() const {
    // The steady clock keeps the result right when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startTime).count();
}

void GameApplication::describeOptions(CLI::App& app) {
    app.add_option(kSettingsOption, m_settingsFile, "keeps the stored settings in FILE")
        ->type_name("FILE");
}

std::vector<std::string> GameApplication::picturesShownFirst() const {
    std::vector<std::string> names{EnterStartScene::kStartPicture};
    for (std::string& name : MainSysMenu::pictureNames()) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> GameApplication::effectsLoadedFirst() const {
    return SoundEffectList::allEffects();
}

void GameApplication::applySettingsOption() {
    if (!m_settingsFile.empty()) tw::UserDefault::setSharedFile(m_settingsFile);
}

bool GameApplication::applicationDidFinishLaunching() {
    // Must come before the first use of the shared settings, or values would be read from the
    // default file.
    applySettingsOption();
    tw::UserDefault::setWriteFailureListener(&showSettingsNotSaved);
    tw::Director* director = tw::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(EnterStartScene::scene());
    tw::SimpleAudioEngine::getInstance()->playBackgroundMusic(kBackgroundMusic, true);
    loadStoredSettings();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    tw::Director::getInstance()->stopAnimation();
    tw::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    tw::Director::getInstance()->startAnimation();
    tw::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

void GameApplication::loadStoredSettings() {
    const tw::UserDefault& settings = tw::UserDefault::shared();
    copyText(m_userData.szName, settings.getStringForKey(SettingKeys::kUsername, ""));
    copyText(m_userData.szPassword, settings.getStringForKey(SettingKeys::kPassword, ""));
    m_bIsAutoLogin = settings.getBoolForKey(SettingKeys::kIsAutoLogin, false);
    m_bIsForgetPass = settings.getBoolForKey(SettingKeys::kIsForgetPass, false);

    const float music = settings.getFloatForKey(SettingKeys::kMusicVolume, 0);
    const float effects = settings.getFloatForKey(SettingKeys::kEffectsVolume, 0);
    // A missing key reads as 0, so fresh settings leave the volumes alone. Otherwise both are set
    // together: a stored 0 and 0.5 silences the music and puts the effects at half.
    if (music != 0 || effects != 0) {
        tw::SimpleAudioEngine* audio = tw::SimpleAudioEngine::getInstance();
        audio->setBackgroundMusicVolume(music);
        audio->setEffectsVolume(effects);
    }
    isChinese = settings.getBoolForKey(SettingKeys::kIsChinese, false);
    isPower = settings.getBoolForKey(SettingKeys::kIsPower, false);
}
