/*
 * Builds the list of effect file names once and hands the same list to each caller. Names come
 * from two fixed tables and from number ranges, joined in one order that callers can rely on.
 */
#include "Classes/shell/SoundEffectList.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 10> kTableSounds = {
    "android.wav",    "DRAW_SICE.wav", "GAME_END.wav", "GAME_LOSE.wav", "GAME_LOST.wav",
    "GAME_START.wav", "GAME_WARN.wav", "GAME_WIN.wav", "OUT_CARD.wav",  "SEND_CARD.wav"};

constexpr std::array<const char*, 27> kVoiceNames = {
    "capao", "CHI_HU", "F_1", "F_2", "F_3", "GANG", "PENG", "REPLACE", "S_1",
    "S_2",   "S_3",    "S_4", "S_5", "S_6", "S_7",  "S_8",  "S_9",     "T_1",
    "T_2",   "T_3",    "T_4", "T_5", "T_6", "T_7",  "T_8",  "T_9",     "TING"};

// The pattern must hold exactly one %d. A result over 31 characters would be cut to fit the
// buffer.
std::string format(const char* pattern, int a) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, a);
    return name;
}

// The parts add up to 10 + 13 + 2 * 2 * 27 + 24 + 24 = 179 names; a change here alters the count
// given in the header.
std::vector<std::string> buildList() {
    std::vector<std::string> names(kTableSounds.begin(), kTableSounds.end());
    for (int note = 14; note <= 26; ++note) names.push_back(format("sound_%d.mp3", note));
    for (int dialect = 0; dialect <= 1; ++dialect) {
        for (int voice = 1; voice <= 2; ++voice) {
            for (const char* clip : kVoiceNames) {
                char name[32];
                // The first name made here is "0_capao_1.wav" and the last "1_TING_2.wav".
                std::snprintf(name, sizeof name, "%d_%s_%d.wav", dialect, clip, voice);
                names.emplace_back(name);
            }
        }
    }
    for (int phrase = 1000; phrase <= 1023; ++phrase) names.push_back(format("%d.wav", phrase));
    for (int phrase = 2000; phrase <= 2023; ++phrase) names.push_back(format("%d.wav", phrase));
    return names;
}

}  // namespace

const std::vector<std::string>& SoundEffectList::allEffects() {
    // Built on the first call; the reference stays valid until the program ends.
    static const std::vector<std::string> names = buildList();
    return names;
}
