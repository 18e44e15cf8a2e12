#pragma once

#include <stdexcept>
#include <string>

// Raised when a shipped data table is missing or malformed. The message names
// the table, the line (when the fault sits on one) and the problem, e.g.
// "CSV_Enemy, line 12: column 3 (AttackSpeed): \"fast\" is not a number".
class CSVDataError : public std::runtime_error {
public:
    CSVDataError(std::string table, int line, std::string problem);

    const std::string& Table() const { return table_; }
    // 1-based line of the table text, 0 when the fault concerns the whole table.
    int Line() const { return line_; }
    const std::string& Problem() const { return problem_; }

private:
    static std::string Compose(const std::string& table, int line, const std::string& problem);

    std::string table_;
    int line_;
    std::string problem_;
};
