// tilewright-hand: the hand analyser. Reads one question from the command line, prints the
// answer as one JSON object and exits 0; bad input prints a one-line error and exits 2.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/tilewright-hand/HandQuery.h"
#include "apps/tilewright-hand/HandReport.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        std::string report = reportHandQuery(parseHandQuery(args));
        std::printf("%s\n", report.c_str());
        return 0;
    } catch (const HandInputError& error) {
        std::fprintf(stderr, "tilewright-hand: %s\n", error.what());
        return 2;
    }
}
