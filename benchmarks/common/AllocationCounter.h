#pragma once

// Counts the heap allocations made while counting is on, for benchmarks that show a path
// allocates nothing. Linking AllocationCounter.cpp replaces the global operator new.
class AllocationCounter {
public:
    // Counts from now until stop(); returns nothing.
    static void start();
    // Stops counting and returns the allocations since start().
    static long stop();
};
