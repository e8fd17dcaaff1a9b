/*
 * Answers the table's questions from the installed source, or without one from stored settings and
 * neutral defaults, through one shared pointer that must stay valid until it is replaced.
 */
#include "Classes/view/TableAppFacts.h"

#include "Classes/widgets/SettingKeys.h"
#include "engine/storage/UserDefault.h"

namespace TableAppFacts {
namespace {

const Source* g_source = nullptr;

bool storedFlag(const char* key) { return tw::UserDefault::shared().getBoolForKey(key, false); }

}  // namespace

void setSource(const Source* source) { g_source = source; }

bool isNetworkGame() { return g_source && g_source->isNetworkGame(); }

int dialect() {
    const bool chinese = g_source ? g_source->isChinese() : storedFlag(SettingKeys::kIsChinese);
    return chinese ? 1 : 0;
}

bool pianoEffects() { return g_source ? g_source->isPower() : storedFlag(SettingKeys::kIsPower); }

// Read from the stored settings even when a source is installed; the source only carries out the
// vibration itself.
bool vibration() { return storedFlag(SettingKeys::kIsLooken); }

void vibrate() {
    if (g_source) g_source->vibrate();
}

std::uint32_t ownUserId() { return g_source ? g_source->ownUserId() : 0; }

std::uint16_t ownUserChair() { return g_source ? g_source->ownUserChair() : 0; }

std::uint8_t ownUserStatus() { return g_source ? g_source->ownUserStatus() : 0; }

}  // namespace TableAppFacts
