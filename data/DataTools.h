#pragma once

#include <ostream>
#include <string>

namespace engine {
class Prefs;
}

// Support commands of the game executable: checking the shipped data,
// printing and writing stored values.
class DataTools {
public:
    // Loads the ten tables from the current resources root and checks every
    // cross-reference the game relies on. Prints one line per table with its
    // row count to `out`; names each problem on `err`. Returns 0 when all
    // holds, 2 otherwise.
    static int CheckData(std::ostream& out, std::ostream& err);

    // Prints every stored key, sorted, as "key<TAB>kind<TAB>value" with kind
    // "int", "float" or "string". Changes nothing; returns 0.
    static int DumpPrefs(const engine::Prefs& prefs, std::ostream& out);

    // Writes one "KEY=VALUE": an integer when VALUE is one, a float when it is
    // a decimal number, a string otherwise. A malformed option (no "=", an
    // empty key, an integer beyond 32 bits) returns false with `error` set.
    static bool ApplyPrefOption(engine::Prefs& prefs, const std::string& keyEqualsValue, std::string& error);
};
