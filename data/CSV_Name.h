#pragma once

#include <string>

// A fencer's display name, keyed 1 to N without gaps.
struct CSV_Name {
    std::string Name;
};
