// The server benchmarks' main: the server's log shows warnings and errors only, so the
// figures are not buried under a line per connection.
#include <benchmark/benchmark.h>

#include "server/core/ServerLog.h"

int main(int argc, char** argv) {
    tw::server::ServerLog::setLevel(tw::server::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
