/*
 * Looks up each name's digest in the stored settings and makes the ones that are lacking, saving
 * all new ones together before returning.
 */
#include "apps/tilewright-bot/BotCredentials.h"

#include <cstdio>
#include <map>
#include <utility>

#include "Classes/platform/MD5.h"
#include "engine/core/Random.h"
#include "engine/storage/UserDefault.h"

namespace BotCredentials {

namespace {

std::string keyOf(const std::string& name) { return "botPasswordDigest." + name; }

std::string newDigest() {
    // Four chunks of 8 hex digits make 32 characters; each terminator is overwritten by the next
    // chunk and the last one lands in password[32].
    char password[33];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(password + 8 * i, 9, "%08x", static_cast<unsigned>(tw::random32()));
    }
    return MD5Encode(password);
}

}  // namespace

std::string digestFor(const std::string& name) { return digestsFor({name}).front(); }

std::vector<std::string> digestsFor(const std::vector<std::string>& names) {
    tw::UserDefault& settings = tw::UserDefault::shared();
    std::vector<std::string> digests;
    std::map<std::string, std::string> made;  // a name given twice gets one digest
    for (const std::string& name : names) {
        std::string digest = settings.getStringForKey(keyOf(name), "");
        // A missing entry reads as empty, so it is replaced just like one of the wrong length.
        if (digest.size() != 32) {
            auto [at, added] = made.try_emplace(keyOf(name), std::string());
            if (added) at->second = newDigest();
            digest = at->second;
        }
        digests.push_back(std::move(digest));
    }
    if (!made.empty()) settings.setStringsForKeys({made.begin(), made.end()});
    return digests;
}

}  // namespace BotCredentials
