// tilewright-hand: the hand analyser. Reads one question from the command line, prints the
// answer as one JSON object and exits 0; bad input prints a one-line error and exits 2,
// --help prints the usage and exits 0, an answer that cannot be written exits 1.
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
    return tw::finishOutput(app.get_name());
}
