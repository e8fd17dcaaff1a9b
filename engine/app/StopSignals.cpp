#include "engine/app/StopSignals.h"

#include <csignal>

namespace tw {

namespace {

volatile std::sig_atomic_t g_requested = 0;
struct sigaction g_previousInterrupt {};
struct sigaction g_previousTerminate {};

void onStopSignal(int) { g_requested = 1; }

void install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
}

}  // namespace

StopSignals::StopSignals() {
    g_requested = 0;
    install(SIGINT, g_previousInterrupt);
    install(SIGTERM, g_previousTerminate);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &g_previousInterrupt, nullptr);
    sigaction(SIGTERM, &g_previousTerminate, nullptr);
}

bool StopSignals::requested() { return g_requested != 0; }

}  // namespace tw
