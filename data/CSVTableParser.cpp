/*
 * Cuts table text into numbered lines and cells, and turns single cells into integers, floats,
 * arrays and strings. Lines and cells are views into the caller's text, which must outlive them.
 * The number parsers accept a cell only when all of it, blanks at the ends aside, is used up;
 * faults are thrown as CSVDataError with the line and the column text from CellName.
 */
#include "data/CSVTableParser.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::string_view TrimBlanks(std::string_view cell) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!cell.empty() && blank(cell.front()))
        cell.remove_prefix(1);
    while (!cell.empty() && blank(cell.back()))
        cell.remove_suffix(1);
    return cell;
}

std::string Quoted(std::string_view cell) {
    std::string quoted;
    quoted.reserve(cell.size() + 2);
    quoted.push_back('"');
    quoted.append(cell);
    quoted.push_back('"');
    return quoted;
}

} // namespace

std::vector<CSVTableParser::Line> CSVTableParser::SplitLines(std::string_view text) {
    // One "\r\n" anywhere makes it the only separator, so a lone '\n' then stays inside its line:
    // "a\nb\r\nc" is two lines, not three.
    const bool crlf = text.find("\r\n") != std::string_view::npos;
    const std::string_view separator = crlf ? std::string_view("\r\n") : std::string_view("\n");

    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) {
            lines.push_back({number, text.substr(start, stop - start)});
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + separator.size();
        ++number;
    }
    return lines;
}

// Each separator adds a cell, even an empty one: "a,,b" split at commas has an empty second cell,
// and an empty line is one empty cell.
std::vector<std::string_view> CSVTableParser::SplitCells(std::string_view line, char separator) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

int32_t CSVTableParser::ParseInt(std::string_view cell, const std::string& table, int line,
                                 const CellName& what) {
    std::string_view digits = TrimBlanks(cell);
    // std::from_chars takes no leading plus, so one is dropped: "+7" reads as 7, while a lone "+"
    // is kept and fails below.
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Tested first, to give 3000000000 its own message instead of the general one.
    if (ec == std::errc::result_out_of_range) {
        throw CSVDataError(table, line,
                           what.Text() + ": " + Quoted(cell) + " is out of range for a 32-bit integer");
    }
    // The end pointer must reach the last character, or "12a" would pass as 12.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw CSVDataError(table, line, what.Text() + ": " + Quoted(cell) + " is not an integer");
    }
    return value;
}

float CSVTableParser::ParseFloat(std::string_view cell, const std::string& table, int line,
                                 const CellName& what) {
    std::string_view digits = TrimBlanks(cell);
    if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
    float value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        throw CSVDataError(table, line, what.Text() + ": " + Quoted(cell) + " is out of range for a float");
    }
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw CSVDataError(table, line, what.Text() + ": " + Quoted(cell) + " is not a number");
    }
    // std::from_chars also reads "inf" and "nan", which get through the tests above.
    if (!std::isfinite(value)) {
        throw CSVDataError(table, line, what.Text() + ": " + Quoted(cell) + " is not a finite number");
    }
    return value;
}

std::vector<float> CSVTableParser::ParseArray(std::string_view cell, const std::string& table, int line,
                                              const CellName& what) {
    if (TrimBlanks(cell).empty()) {
        throw CSVDataError(table, line, what.Text() + ": empty array cell");
    }
    const std::vector<std::string_view> parts = SplitCells(cell, ';');
    std::vector<float> values;
    values.reserve(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // A trailing ';' makes an empty last entry, so "1;2;" is refused at entry 3.
        if (TrimBlanks(parts[k]).empty()) {
            throw CSVDataError(table, line,
                               what.Text() + ": entry " + std::to_string(k + 1) + " of array " +
                                   Quoted(cell) + " is empty");
        }
        values.push_back(ParseFloat(parts[k], table, line, what));
    }
    return values;
}

// Lets a cell hold a comma, written as '^'. Blanks are kept, unlike in number cells.
std::string CSVTableParser::ParseString(std::string_view cell) {
    std::string text(cell);
    for (char& c : text) {
        if (c == '^') c = ',';
    }
    return text;
}

std::string CSVTableParser::CellName::Text() const {
    // Column 0 means there is no column to number, so the name stands alone; 3 and AttackSpeed
    // give "column 3 (AttackSpeed)".
    if (column == 0) return name;
    return "column " + std::to_string(column) + " (" + name + ")";
}
