#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/platform/OwnUserAccount.h"
#include "Classes/platform/PlatformEvents.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSettingsFile.h"

// Every notification the room client posts for what the room server sends.
inline const std::vector<std::string> kRoomClientEvents = {
    EVENT_LOGON_ERROR,         EVENT_USER_COME,          EVENT_USER_STATUS,  EVENT_USER_SCORE,
    EVENT_SIT_FAILED,          EVENT_USER_CHAT,          EVENT_TABLE_INFO,   EVENT_TABLE_STATUS,
    EVENT_ROOM_SYSTEM_MESSAGE, EVENT_SERVER_ONLINECOUNT, EVENT_GAME_SCENE,   EVENT_GAME_PLAY,
    EVENT_GAME_START,          EVENT_OUT_CARD,           EVENT_SEND_CARD,    EVENT_OPERATE_NOTIFY,
    EVENT_OPERATE_RESULT,      EVENT_GAME_END,           EVENT_GAME_TRUSTEE, EVENT_LISTEN_CARD,
    EVENT_UPDATE_CARD,
};

// The own user and login flags, as the application would hold them.
class TestAccount : public OwnUserAccount {
  public:
    GlobalUserData* getOwnUserData() override { return &user; }
    bool isRememberPassword() const override { return rememberPassword; }
    bool isAutoLogin() const override { return autoLogin; }

    GlobalUserData user;
    bool rememberPassword = false;
    bool autoLogin = false;
};

// Every post of the given names, in order, with its object kept alive.
class NotificationRecorder {
  public:
    struct Post {
        std::string name;
        tw::RefPtr<tw::Ref> object;
    };

    explicit NotificationRecorder(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            tw::NotificationCenter::shared().addObserver(this, name, [this, name](tw::Ref* p) {
                posts.push_back({name, tw::RefPtr<tw::Ref>(p)});
            });
        }
    }
    ~NotificationRecorder() { tw::NotificationCenter::shared().removeAllObservers(this); }

    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Post& post : posts) n += post.name == name;
        return n;
    }
    // The object of the last post of `name`, as T; null when none or of another type.
    template <class T>
    T* last(const std::string& name) const {
        for (auto it = posts.rbegin(); it != posts.rend(); ++it) {
            if (it->name == name) return dynamic_cast<T*>(it->object.get());
        }
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const Post& post : posts) all.push_back(post.name);
        return all;
    }

    std::vector<Post> posts;

  private:
    std::vector<std::string> m_names;
};

// Runs the server side and the main thread's timers until `done` holds or `seconds` of real
// time have passed; true when it holds. Virtual time runs ten times faster than real time,
// so that the receive pump turns often while a slow machine still stays far from the 30 s
// after which a silent server counts as lost.
inline bool runUntil(LoopbackServer& server, const std::function<bool()>& done,
                     double seconds = 2.5) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    while (Clock::now() < deadline) {
        server.pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        tw::Scheduler::shared().update(static_cast<float>(std::min(10.0 * elapsed, 0.1)));
    }
    server.pump();
    return done();
}

// Advances the main thread's timers by `seconds` of virtual time, letting real I/O settle.
inline void runFor(LoopbackServer& server, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
        server.pump();
        tw::Scheduler::shared().update(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.pump();
}
