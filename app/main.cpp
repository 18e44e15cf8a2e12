#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ProcessClock.h"
#include "app/StopSignal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#ifndef FENCING_VERSION
#define FENCING_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // The report's wall time counts from the process's own start.
    ProcessClock::start();
    CommandLine options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::cerr << "fencing: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (options.version) {
        std::cout << "fencing " << FENCING_VERSION << "\n";
        return 0;
    }
    StopSignal::install();
    // Nothing escapes: a fault the game did not foresee still ends in a message.
    try {
        Game game(std::move(options));
        const int code = game.run();
        if (game.mayEndAtOnce()) {
            // Everything is saved: the driver's and the window's tear-down would only
            // keep the player waiting.
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            std::_Exit(code);
        }
        return code;
    } catch (const std::exception& e) {
        std::cerr << "fencing: stopped on an unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "fencing: stopped on an unexpected error\n";
    }
    return 70;
}
