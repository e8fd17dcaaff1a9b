// tw_load_bench: one room of a real tilewright-server under the load of many bots in one
// tilewright-bot process on loopback, in a fresh folder: first the tables alone, then the same
// with a flood of malformed packets from other connections. Prints the room's time per packet
// (p50, p99, p99.9), the server's memory per connection and its CPU per hand for each run.
// A benchmark to run by hand (it takes minutes and most of a machine), never a test.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/tilewright-bot/BotCredentials.h"
#include "bench/load/AccountSeed.h"
#include "bench/load/LoadRun.h"
#include "engine/cli/CommandLine.h"
#include "engine/storage/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// The defaults are repeated as text in describe's help, so a change here needs the same change
// there.
struct Options {
    unsigned bots = 10000;
    unsigned tables = 3000;
    unsigned logins = 200;
    double playSeconds = 120;
    std::uint64_t malformed = 1000000;
    unsigned inFlight = 256;
    bool keep = false;
};

// The callbacks keep references to options, which must outlive the parse. Each value is checked
// against its range before the callback runs, so the casts to unsigned lose nothing.
void describe(CLI::App& app, Options& options) {
    app.name("tw_load_bench");
    app.description("One room under many bots and a flood of malformed packets, on loopback.");
    tw::addWholeNumber(
        app, "--bots", [&](std::uint64_t n) { options.bots = static_cast<unsigned>(n); }, 3, 10000,
        "connections of bots (default 10000)");
    tw::addWholeNumber(
        app, "--tables", [&](std::uint64_t n) { options.tables = static_cast<unsigned>(n); }, 1,
        10000, "tables of the room (default 3000)");
    tw::addWholeNumber(
        app, "--logins", [&](std::uint64_t n) { options.logins = static_cast<unsigned>(n); }, 1,
        1000, "bot logins at once (default 200)");
    tw::addWholeNumber(
        app, "--play", [&](std::uint64_t n) { options.playSeconds = static_cast<double>(n); }, 10,
        3600, "seconds the tables play once every chair is taken (default 120)");
    tw::addWholeNumber(
        app, "--malformed", [&](std::uint64_t n) { options.malformed = n; }, 0, 100000000,
        "malformed packets of the second run (default 1000000; 0: no second run)");
    tw::addWholeNumber(
        app, "--in-flight", [&](std::uint64_t n) { options.inFlight = static_cast<unsigned>(n); },
        1, 10000, "bad clients connected at once (default 256)");
    app.add_flag("--keep", options.keep, "keep the folder with the logs and the database");
}

// Resolves the link to the running executable. runLoad starts tilewright-server and tilewright-bot
// from this folder, so all three programs must lie side by side.
fs::path binariesFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The bots' accounts, made in the database with their digests from the bots' settings file.
void prepare(const Options& options, const fs::path& folder, const std::string& databaseUrl) {
    // Must come before digestsFor, which works on this settings file. runLoad passes the same path
    // to tilewright-bot as --settings, so the bots log in with the digests that were seeded here.
    tw::UserDefault::setSharedFile(folder / "bots");
    std::vector<std::string> names;
    for (unsigned i = 1; i <= options.bots; ++i) names.push_back("bot" + std::to_string(i));
    seedAccounts(databaseUrl, names, BotCredentials::digestsFor(names), 1000000000);
}

// Prints a run's figures even when it failed, with the reason first, so that a partly measured run
// can still be looked at.
void report(const char* title, const Options& options, const LoadRunFigures& f) {
    std::printf("== %s\n", title);
    if (!f.failure.empty()) std::printf("   NOT MEASURED: %s\n", f.failure.c_str());
    std::printf("   chairs taken: %zu in %.1f s; bots that gave up: %zu\n", f.seated,
                f.secondsToSeat, f.botsGaveUp);
    const double connections = static_cast<double>(options.bots);
    // seatedKiB becomes a double before the subtraction, so a server that shrank gives a negative
    // figure instead of a wrapped unsigned one. The growth is divided by the bots asked for, not
    // by the chairs taken: 200000 KiB more with 10000 bots prints 20.0 KiB.
    std::printf(
        "   server memory: %.1f MiB idle, %.1f MiB seated, %.1f MiB peak; "
        "%.1f KiB per connection (%zu descriptors more)\n",
        f.baselineKiB / 1024.0, f.seatedKiB / 1024.0, f.peakKiB / 1024.0,
        (static_cast<double>(f.seatedKiB) - f.baselineKiB) / connections,
        f.seatedFiles - f.baselineFiles);
    // CPU seconds over played seconds give the cores in use: 240 s of CPU in 120 s is 2.00 cores,
    // and with 6000 hands it is 40.00 ms per hand. The test on hands avoids a division by zero
    // when no hand ended.
    std::printf(
        "   played %.0f s: %.0f hands, %.2f hands/s, server CPU %.1f s = %.2f ms per hand "
        "(%.2f cores)\n",
        f.playedSeconds, f.hands, f.hands / f.playedSeconds, f.cpuSeconds,
        f.hands > 0 ? 1000.0 * f.cpuSeconds / f.hands : 0.0, f.cpuSeconds / f.playedSeconds);
    std::printf("   room packet handling: %s\n", f.handling ? f.handling->c_str() : "(not logged)");
    // Set only in a run with a flood. sent holds one count for each entry of kMalformedKinds, in
    // the same order, and the sum of them is printed below.
    if (f.flood) {
        std::uint64_t sent = 0;
        std::printf("   malformed packets:");
        for (std::size_t i = 0; i < kMalformedKinds.size(); ++i) {
            std::printf(" %llu %s;", static_cast<unsigned long long>(f.flood->sent[i]),
                        nameOf(kMalformedKinds[i]));
            sent += f.flood->sent[i];
        }
        std::printf(
            "\n   %llu sent in %.0f s; closed by the server %llu, left open %llu, "
            "not connected %llu\n",
            static_cast<unsigned long long>(sent), f.floodSeconds,
            static_cast<unsigned long long>(f.flood->closedByServer),
            static_cast<unsigned long long>(f.flood->leftOpen),
            static_cast<unsigned long long>(f.flood->notConnected));
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app;
    Options options;
    describe(app, options);
    if (std::optional<int> exit = tw::parseCommandLine(app, argc, argv)) return *exit;

    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tw-load-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("tw_load_bench: mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string databaseUrl = (folder / "server.sqlite3").string();
    std::printf("tw_load_bench: %u bots, %u tables, in %s\n", options.bots, options.tables,
                folder.c_str());
    // The accounts have to be in the database before runLoad starts the server. Both runs use the
    // same ones, so this is done once.
    prepare(options, folder, databaseUrl);

    // The values are positional and must follow the order of LoadRunSettings' fields. The 0 is
    // malformed, which makes the first run one without a flood.
    LoadRunSettings settings{
        binariesFolder(), folder,         databaseUrl,         "tables", options.bots,
        options.tables,   options.logins, options.playSeconds, 0,        options.inFlight};
    const LoadRunFigures alone = runLoad(settings);
    report("tables alone", options, alone);
    bool measured = alone.failure.empty();
    if (options.malformed > 0) {
        // The name starts the log files' names, so the second run writes flood-server.log and
        // flood-bots.log and leaves the first run's logs as they are.
        settings.name = "flood";
        settings.malformed = options.malformed;
        const LoadRunFigures flooded = runLoad(settings);
        report("tables with malformed packets", options, flooded);
        // One failed run is enough for exit status 1, but the second is still made and reported
        // after a failed first.
        measured = measured && flooded.failure.empty();
    }
    if (!options.keep) fs::remove_all(folder);
    return measured ? 0 : 1;
}
