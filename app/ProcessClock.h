#pragma once

#include <chrono>

// The wall clock of the whole run, for the report's wall time: it counts from the moment
// the process began, not from the moment main() could first look at a clock. start(),
// called first thing in main(), asks the system how long the process has already existed
// (its loading, the linking of its libraries, static set-up): the time the kernel counts
// it as running or waiting for a core (/proc/self/schedstat), else the processor time it
// has used. Time spent blocked before main() (a page read from a cold disk) is not seen.
class ProcessClock {
public:
    static void start();
    // Milliseconds since the process began (start() runs first when it has not run).
    static double elapsedMs();

private:
    static std::chrono::steady_clock::time_point began_;
    static bool started_;
};
