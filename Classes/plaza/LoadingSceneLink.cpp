/*
 * Keeps one installed maker and calls it to build the waiting scene for a job; install must run
 * before make, which otherwise logs the target and returns null.
 */
#include "Classes/plaza/LoadingSceneLink.h"

#include "engine/core/Log.h"

namespace LoadingSceneLink {
namespace {
Maker& installed() {
    static Maker maker;
    return maker;
}
}  // namespace

void install(Maker maker) { installed() = std::move(maker); }

tw::Scene* make(const Job& job) {
    if (!installed()) {
        tw::log("LoadingSceneLink: no waiting screen installed for target %d",
                static_cast<int>(job.target));
        return nullptr;
    }
    return installed()(job);
}

}  // namespace LoadingSceneLink
