#pragma once

// Keys of the stored settings (tw::UserDefault). Every screen reads and writes the settings
// through these names, so a key is spelled once. Defaults when a key is missing: empty texts,
// false flags, 0 volumes.
namespace SettingKeys {

inline constexpr const char* kUsername = "username";
inline constexpr const char* kPassword = "password";  // the MD5 digest, never the clear text
inline constexpr const char* kIsAutoLogin = "isAutoLogin";
inline constexpr const char* kIsForgetPass = "isForgetPass";
inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kEffectsVolume = "effectsVolume";
inline constexpr const char* kIsChinese = "isChinese";
inline constexpr const char* kIsPower = "isPower";
inline constexpr const char* kIsLooken = "isLooken";
inline constexpr const char* kDriverInfo = "driverInfo";
// The offline game's computer players: false normal (普通), true strong (高手).
inline constexpr const char* kIsStrongComputer = "isStrongComputer";
// The wait hints beside the own hand: false shown (the default), true hidden.
inline constexpr const char* kIsHideWaitHints = "isHideWaitHints";
// Posted (no object) after the settings panel has stored its values.
inline constexpr const char* kSettingsSavedNotification = "SETTINGS_SAVED";
// Host (optionally "host:port") of the device registration server; empty: no registration.
inline constexpr const char* kRegistrationHost = "registrationHost";

}  // namespace SettingKeys
