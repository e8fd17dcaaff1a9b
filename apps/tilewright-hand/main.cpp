// tilewright-hand: the hand analyser. Reads one question from the command line, prints the
// answer as one JSON object and exits 0; bad input prints a one-line error and exits 2,
// --help prints the usage and exits 0, an answer that cannot be written exits 1. verify
// exits 3 when the record does not match its seed or holds no seed yet.
#include <cstdio>
#include <string>

#include "apps/tilewright-hand/HandQuery.h"
#include "apps/tilewright-hand/HandReport.h"
#include "engine/cli/CommandLine.h"

int main(int argc, char** argv) {
    CLI::App app;
    HandQuery query;
    describeHandCommandLine(app, query);
    if (std::optional<int> status = tw::parseCommandLine(app, argc, argv)) return *status;
    std::printf("%s\n", reportHandQuery(query).c_str());
    const int status = tw::finishOutput(app.get_name());
    if (status == 0 && query.command == HandQuery::Command::Verify &&
        !verdictOfQuery(query).isFair()) {
        return 3;
    }
    return status;
}
