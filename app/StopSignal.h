#pragma once

// SIGINT and SIGTERM ask the game to quit as a player closing it would: the frame loop
// ends, the quit hooks run and the progress is saved.
class StopSignal {
public:
    static void install();
    static bool received();
    static int number();
};
