// Time from starting the game program to the first frame of its main menu on the screen.
// Each repetition spawns the program with a fresh settings file, reads its log until the main
// menu reports that its first frame was handed to the screen, and kills it. Wall time runs
// from the spawn to that line; CPU time is the program's user + system time up to the kill.
//
//   Window:    the real window (needs a display; under `xvfb-run` it is Mesa's software GL),
//              with the sound device opened (SDL's dummy driver unless SDL_AUDIODRIVER is set),
//              so every effect is loaded before the menu shows.
//   Offscreen: the --screenshot path (software renderer, no window, no sound, no effects).
//
// TW_GAME=PATH[,PATH...] measures other builds of the game side by side (default: this
// build's); --benchmark_enable_random_interleaving=true interleaves their runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kMenuShownLine = "main menu shown";
constexpr int kTimeoutMs = 60'000;

struct Run {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

enum class Mode { Window, Offscreen };

std::vector<std::string> programArguments(const std::string& game, Mode mode,
                                          const std::filesystem::path& folder) {
    std::vector<std::string> args{game, "--settings", (folder / "settings").string()};
    if (mode == Mode::Offscreen) {
        for (const char* extra : {"--screenshot", "/dev/null", "--at", "60"})
            args.emplace_back(extra);
    }
    return args;
}

std::vector<std::string> programEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Reads the child's output until the menu line; false on end of output or timeout.
bool waitForMenuLine(int fd, std::string& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    char buffer[4096];
    while (output.find(kMenuShownLine) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

std::optional<Run> startOnce(const std::string& game, Mode mode,
                             const std::filesystem::path& folder, std::string& error) {
    std::filesystem::remove(folder / "settings");
    std::vector<std::string> args = programArguments(game, mode, folder);
    std::vector<std::string> env = programEnvironment();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = "no pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, game.c_str(), &actions, nullptr, pointers(args).data(),
                                    pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        error = "cannot start " + game + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    std::string output;
    const bool shown = waitForMenuLine(out[0], output);
    const auto end = std::chrono::steady_clock::now();
    kill(child, SIGKILL);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!shown) {
        error = "no main menu line; the program said: " + output.substr(0, 300);
        return std::nullopt;
    }
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return Run{std::chrono::duration<double>(end - start).count(),
               seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

bool hasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void startToMenu(benchmark::State& state, const std::string& game, Mode mode) {
    if (mode == Mode::Window && !hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tw-start-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    double cpu = 0;
    for (auto _ : state) {
        std::string error;
        std::optional<Run> run = startOnce(game, mode, folder, error);
        if (!run) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(run->wallSeconds);
        cpu += run->cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(
        cpu * 1000 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
    std::filesystem::remove_all(folder);
}

std::vector<std::string> games() {
    const char* listed = std::getenv("TW_GAME");
    std::string text = listed != nullptr && *listed != '\0' ? listed : TW_GAME_PROGRAM;
    std::vector<std::string> out;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from) out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> programs = games();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string label = programs.size() > 1 ? "/game" + std::to_string(i) : "";
        if (programs.size() > 1) std::printf("game%zu: %s\n", i, programs[i].c_str());
        for (Mode mode : {Mode::Window, Mode::Offscreen}) {
            const std::string name = std::string("BM_StartToMenu/") +
                                     (mode == Mode::Window ? "Window" : "Offscreen") + label;
            benchmark::RegisterBenchmark(name.c_str(), startToMenu, programs[i], mode)
                ->UseManualTime()
                ->Iterations(1)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Eleven runs each unless --benchmark_repetitions says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=11";
    const bool counted = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
    });
    if (!counted) args.insert(args.begin() + 1, repetitions.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
