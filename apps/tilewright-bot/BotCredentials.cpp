#include "apps/tilewright-bot/BotCredentials.h"

#include <cstdio>

#include "Classes/platform/MD5.h"
#include "engine/core/Random.h"
#include "engine/storage/UserDefault.h"

namespace BotCredentials {

std::string digestFor(const std::string& name) {
    tw::UserDefault& settings = tw::UserDefault::shared();
    const std::string key = "botPasswordDigest." + name;
    std::string digest = settings.getStringForKey(key, "");
    if (digest.size() == 32) return digest;
    char password[33];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(password + 8 * i, 9, "%08x", static_cast<unsigned>(tw::random32()));
    }
    digest = MD5Encode(password);
    settings.setStringForKey(key, digest);
    return digest;
}

}  // namespace BotCredentials
