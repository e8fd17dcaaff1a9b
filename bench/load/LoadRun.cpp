/*
 * Measures one server under load from outside, through /proc and the log files. runLoad starts the
 * server, notes its idle size, starts the bots and waits until their log shows the chairs taken.
 * From then on it samples through Watch while the tables play, with a second thread sending the
 * flood if one is asked for. CPU and hands are differences between the moment of seating and the
 * end of play. The bots are stopped before the server, whose stop yields the packet handling
 * figures.
 */
#include "bench/load/LoadRun.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "bench/load/LoadServer.h"
#include "bench/load/LogTail.h"
#include "bench/load/ProcessStat.h"
#include "tests/server/support/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Texts looked for in the bots' log. They must match what tilewright-bot writes: if its wording
// changes, the counts stay at 0 and the seating wait runs to its limit.
constexpr const char* kSeated = "] sits at table";
constexpr const char* kHandEnded = "] hand ";
constexpr const char* kGaveUp = "gives up";
constexpr auto kSample = std::chrono::milliseconds(500);
constexpr auto kSeatingLimit = std::chrono::minutes(10);

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// seconds is how long the bots may run by themselves; its fraction is cut off.
std::vector<std::string> botArguments(const LoadRunSettings& settings, std::uint16_t loginPort,
                                      double seconds) {
    return {(settings.binaries / "tilewright-bot").string(),
            "--count",
            std::to_string(settings.bots),
            "--login",
            "127.0.0.1:" + std::to_string(loginPort),
            "--logins",
            std::to_string(settings.logins),
            "--settings",
            (settings.folder / "bots").string(),
            "--seconds",
            std::to_string(static_cast<long>(seconds))};
}

// The measured part of a run, from the moment every chair is taken.
class Watch {
  public:
    Watch(pid_t server, LogTail& bots, LoadRunFigures& figures)
        : m_server(server), m_bots(bots), m_figures(figures) {}

    // Reads the new log lines and the server's state together. If /proc gives nothing, the last
    // good sample stays in place.
    void sample() {
        m_bots.update();
        if (const auto stat = ProcessStat::of(m_server)) {
            m_last = *stat;
            m_figures.peakKiB = std::max(m_figures.peakKiB, stat->residentKiB);
        }
    }
    std::size_t seated() const { return m_bots.count(kSeated); }
    const ProcessStat& last() const { return m_last; }
    // Divided by the three chairs of a table, as each seated bot logs the end of a hand: 300 lines
    // are 100 hands. The result may have a fraction while some bots have yet to log.
    double handsEnded() const { return static_cast<double>(m_bots.count(kHandEnded)) / 3.0; }

  private:
    pid_t m_server;
    LogTail& m_bots;
    LoadRunFigures& m_figures;
    ProcessStat m_last;
};

}  // namespace

LoadRunFigures runLoad(const LoadRunSettings& settings) {
    LoadRunFigures figures;
    LoadServer server({settings.binaries / "tilewright-server", settings.folder,
                       settings.databaseUrl, settings.tables, settings.name});
    if (!server.start(std::chrono::seconds(60))) {
        figures.failure = "the server did not start (see " + server.logFile().string() + ")";
        return figures;
    }
    figures.started = true;
    const auto baseline = ProcessStat::of(server.pid()).value_or(ProcessStat{});
    // The peak starts at the idle size, so it is never below it.
    figures.baselineKiB = figures.peakKiB = baseline.residentKiB;
    figures.baselineFiles = baseline.openFiles;

    const auto botLog = settings.folder / (settings.name + "-bots.log");
    // A generous bound that only matters if the bots are not stopped below: for 120 s of play it
    // is 600 + 480 + 600 = 1680 s.
    const double limit =
        std::chrono::duration<double>(kSeatingLimit).count() + settings.playSeconds * 4 + 600;
    ChildProcess bots(botArguments(settings, server.loginPort(), limit), botLog);
    LogTail botTail(botLog, {kSeated, kHandEnded, kGaveUp});
    Watch watch(server.pid(), botTail, figures);
    // Bots beyond the chairs find no seat: 10000 bots at 3000 tables fill 9000 chairs, while 100
    // bots can take only 100.
    const std::size_t chairs = std::min<std::size_t>(settings.bots, 3 * settings.tables);
    const auto start = Clock::now();
    if (!bots.start()) {
        figures.failure = "tilewright-bot did not start";
        server.stop();
        return figures;
    }
    while (watch.seated() < chairs && Clock::now() - start < kSeatingLimit) {
        std::this_thread::sleep_for(kSample);
        watch.sample();
    }
    figures.seated = watch.seated();
    figures.secondsToSeat = secondsSince(start);
    figures.seatedKiB = watch.last().residentKiB;
    figures.seatedFiles = watch.last().openFiles;
    // The run goes on regardless, so the report still has figures beside the failure.
    if (figures.seated < chairs) figures.failure = "not every chair was taken in time";

    // Starting values taken from the last sample, to be subtracted after play so that logins and
    // seating do not count.
    const double cpuAtSeated = watch.last().cpuSeconds;
    const double handsAtSeated = watch.handsEnded();
    const auto playStart = Clock::now();
    std::unique_ptr<MalformedFlood> flood;
    std::thread floodThread;
    if (settings.malformed > 0) {
        flood = std::make_unique<MalformedFlood>(static_cast<std::uint16_t>(server.roomPort()),
                                                 settings.malformed, settings.malformedInFlight);
        // The thread writes only flood and floodSeconds, while the loop below writes other fields
        // of figures. The two must stay apart until the join.
        floodThread = std::thread([&] {
            figures.flood = flood->run();
            figures.floodSeconds = secondsSince(playStart);
        });
    }
    // Ends when both the play time is over and the flood has sent its packets, so a slow flood
    // lengthens the run.
    while (secondsSince(playStart) < settings.playSeconds ||
           (flood && flood->sentSoFar() < settings.malformed)) {
        std::this_thread::sleep_for(kSample);
        watch.sample();
    }
    if (floodThread.joinable()) floodThread.join();
    // A last sample after the join, so that CPU and hands reach up to the moment playedSeconds is
    // taken.
    watch.sample();
    figures.playedSeconds = secondsSince(playStart);
    figures.cpuSeconds = watch.last().cpuSeconds - cpuAtSeated;
    figures.hands = watch.handsEnded() - handsAtSeated;
    figures.botsGaveUp = botTail.count(kGaveUp);

    bots.signal(SIGTERM);
    bots.wait(std::chrono::seconds(60));
    figures.handling = server.stop();
    return figures;
}
