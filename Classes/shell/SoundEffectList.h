#pragma once

#include <string>
#include <vector>

// The sound effects the start scene preloads and the main menu unloads, in their fixed
// order: the ten table sounds, the piano notes 14 to 26, the tile and claim announcements of
// both dialects and both voices, and the spoken chat phrases 1000-1023 and 2000-2023.
namespace SoundEffectList {

// All 179 file names, in preload order.
const std::vector<std::string>& allEffects();

}  // namespace SoundEffectList
