#include "app/ProcessClock.h"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The kernel's own record of when this process began, in clock ticks after boot.
double startedAfterBootMs() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2)); // from the third field on
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST(ProcessClockTest, CountsFromTheProcesssStartNotFromTheFirstLook) {
    // This test process has already run its set-up and used processor time before this
    // first look at the clock; all of it is counted.
    const double cpuBefore = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    ProcessClock::start();
    const double elapsed = ProcessClock::elapsedMs();
    EXPECT_GE(elapsed, cpuBefore);
    // And nothing from before the process began (the kernel's start time has a tick's
    // resolution).
    const double existed = clockMs(CLOCK_BOOTTIME) - startedAfterBootMs();
    const double tickMs = 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    EXPECT_LE(elapsed, existed + tickMs);

    // It runs on with the wall clock.
    const double later = ProcessClock::elapsedMs();
    EXPECT_GE(later, elapsed);
}

} // namespace
