/*
 * Records a stop signal in a flag for the program to poll.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

// Only stores the number, since little else is allowed inside a signal handler.
extern "C" void onStopSignal(int signal) {
    g_signal = signal;
}
} // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::received() {
    return g_signal != 0;
}

int StopSignal::number() {
    return static_cast<int>(g_signal);
}
