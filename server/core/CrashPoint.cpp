/*
 * Compares the name of each step reached with one read from the environment at the first call, and
 * kills the process on the chosen pass.
 */
#include "server/core/CrashPoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tw::server {

namespace {

struct Armed {
    std::string name;
    long nth = 1;
};

Armed readArmed() {
    Armed armed;
    const char* text = std::getenv("TW_CRASH_POINT");
    if (text == nullptr) return armed;
    const char* colon = std::strchr(text, ':');
    armed.name = colon ? std::string(text, colon) : std::string(text);
    // "save:3" arms the third pass; a count below 1 or not a number becomes 1.
    if (colon) armed.nth = std::max(1L, std::strtol(colon + 1, nullptr, 10));
    return armed;
}

}  // namespace

void crashPoint(const char* name) {
    static const Armed armed = readArmed();
    static std::atomic<long> reached{0};
    if (armed.name.empty() || armed.name != name) return;
    if (++reached == armed.nth) ::kill(::getpid(), SIGKILL);
}

}  // namespace tw::server
