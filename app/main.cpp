#include "app/CommandLine.h"
#include "app/Game.h"

#include <cstdio>
#include <iostream>

#ifndef FENCING_VERSION
#define FENCING_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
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
    Game game(std::move(options));
    return game.run();
}
