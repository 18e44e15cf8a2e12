/*
 * Builds the what() text of a table fault, without a line when that is 0, and keeps its parts.
 */
#include "data/CSVDataError.h"

#include <utility>

// The base is initialised first, so Compose reads the strings before they are moved from.
CSVDataError::CSVDataError(std::string table, int line, std::string problem)
    : std::runtime_error(Compose(table, line, problem)), table_(std::move(table)), line_(line),
      problem_(std::move(problem)) {}

std::string CSVDataError::Compose(const std::string& table, int line, const std::string& problem) {
    std::string message = table;
    if (line > 0) {
        message += ", line " + std::to_string(line);
    }
    message += ": " + problem;
    return message;
}
