// tilewright-bot: headless players for the network game. Runs --count bots in one process on
// the main scheduler, in real time, with every connection on one event loop of the main
// thread, until every bot has played its hands (or given up) or --seconds have passed; exits
// 1 when a bot gave up, else 0.
#include <sys/resource.h>

#include <asio.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "Classes/net/SocketDataWrapper.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "apps/tilewright-bot/BotCredentials.h"
#include "apps/tilewright-bot/BotOptions.h"
#include "apps/tilewright-bot/BotPlayer.h"
#include "apps/tilewright-bot/BotSocket.h"
#include "engine/cli/CommandLine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/UserDefault.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
constexpr double kTick = 0.01;
// Time for the last requests (the stand-ups) to leave before the process ends.
constexpr double kFlushSeconds = 0.5;
// Descriptors beside the bots' two connections each (a login and a room connection may
// overlap): the standard streams, the settings file, the event loop's own.
constexpr rlim_t kSpareDescriptors = 64;

// Each bot may hold two connections at once; the soft limit is raised towards the hard one.
void raiseOpenFileLimit(long bots) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t needed = 2 * static_cast<rlim_t>(bots) + kSpareDescriptors;
    if (limit.rlim_cur >= needed) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < needed) {
        std::fprintf(stderr, "tilewright-bot: only %llu open files allowed, %llu wanted\n",
                     static_cast<unsigned long long>(limit.rlim_cur),
                     static_cast<unsigned long long>(needed));
    }
}

void useSettings(const BotOptions& options) {
    const std::filesystem::path file = options.settings.empty()
                                           ? tw::UserDefault::defaultFile().parent_path() / "bots"
                                           : std::filesystem::path(options.settings);
    tw::UserDefault::setSharedFile(file);
    if (!options.login.empty()) {
        tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey, options.login);
    }
}

std::vector<std::unique_ptr<BotPlayer>> makeBots(const BotOptions& options,
                                                 tw::Scheduler& thinking) {
    std::vector<std::string> names;
    for (long i = 1; i <= options.count; ++i) names.push_back(options.prefix + std::to_string(i));
    const std::vector<std::string> digests = BotCredentials::digestsFor(names);
    std::vector<std::unique_ptr<BotPlayer>> bots;
    for (std::size_t i = 0; i < names.size(); ++i) {
        BotPlayer::Settings settings;
        settings.name = names[i];
        settings.digest = digests[i];
        settings.room = options.room;
        settings.piao = options.piao;
        settings.hands = options.hands;
        settings.thinking = &thinking;
        settings.quiet = options.quiet;
        bots.push_back(std::make_unique<BotPlayer>(settings));
    }
    return bots;
}

// Steps the main scheduler in real time, and the bots' thinking `pace` times as fast, for
// `seconds` or until `done` holds, serving the connections in between.
template <class Done>
void runFor(asio::io_context& context, tw::Scheduler& thinking, double pace, double seconds,
            Done done) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    while (Clock::now() < end && !done()) {
        context.run_for(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTick)));
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        tw::Scheduler::shared().update(dt);
        thinking.update(dt * static_cast<float>(pace));
        tw::AutoreleasePool::current().drain();
        last = now;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app;
    BotOptions options;
    describeBotCommandLine(app, options);
    if (std::optional<int> exit = tw::parseCommandLine(app, argc, argv)) return *exit;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    useSettings(options);
    raiseOpenFileLimit(options.count);

    // Declared before the bots, so that it outlives their connections.
    asio::io_context context;
    auto work = asio::make_work_guard(context);
    SocketDataWrapper::setSocketMaker(
        [&context] { return tw::RefPtr<ClientSocket>::adopt(new BotSocket(context)); });

    tw::Scheduler thinking;  // outlives the bots, whose computer players schedule on it
    std::vector<std::unique_ptr<BotPlayer>> bots = makeBots(options, thinking);
    std::size_t started = 0;
    auto allFinished = [&] {
        if (g_stop) return true;
        while (started < bots.size() && BotPlayer::loggingInCount() < options.logins) {
            bots[started++]->start();
        }
        for (const auto& bot : bots) {
            if (!bot->isFinished()) return false;
        }
        return started == bots.size();
    };
    const auto pace = static_cast<double>(options.pace);
    runFor(context, thinking, pace, options.seconds, allFinished);
    runFor(context, thinking, pace, kFlushSeconds, [] { return false; });

    int status = 0;
    for (const auto& bot : bots) {
        if (bot->state() == BotPlayer::State::Failed) {
            std::fprintf(stderr, "tilewright-bot: %s: %s\n", bot->name().c_str(),
                         bot->failure().c_str());
            status = 1;
        }
    }
    return status;
}
