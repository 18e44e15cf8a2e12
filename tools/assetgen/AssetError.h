#pragma once

#include <stdexcept>
#include <string>

// A problem with a recipe or an output file. The message always names the
// file (and, where it helps, the entry) so the fix is obvious.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};
