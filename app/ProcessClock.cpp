#include "app/ProcessClock.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

std::chrono::steady_clock::time_point ProcessClock::began_;
bool ProcessClock::started_ = false;

namespace {
// Nanoseconds the process has existed, as far as the system says: on a core plus waiting
// for one (the first two figures of /proc/self/schedstat), else its processor time.
long long existedNs() {
    if (int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC); fd >= 0) {
        char text[128];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        long long running = 0, waiting = 0;
        if (n > 0) {
            text[n] = '\0';
            if (std::sscanf(text, "%lld %lld", &running, &waiting) == 2 && running > 0 && waiting >= 0)
                return running + waiting;
        }
    }
    timespec used{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) == 0)
        return static_cast<long long>(used.tv_sec) * 1'000'000'000LL + used.tv_nsec;
    return 0;
}
} // namespace

void ProcessClock::start() {
    const auto now = std::chrono::steady_clock::now();
    began_ = now - std::chrono::nanoseconds(existedNs());
    started_ = true;
}

double ProcessClock::elapsedMs() {
    if (!started_) start();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_).count();
}
