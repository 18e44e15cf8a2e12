#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "data/CSVDataError.h"
#include "data/CSVDictionary.h"
#include "data/CSVFieldKind.h"
#include "data/CSVRecordLayout.h"

// Reads the text of one data table into records.
//
// The format: lines end in "\r\n" when the text holds that pair anywhere,
// otherwise in "\n"; empty lines are dropped. The first line is the header,
// whose cell count C fixes the columns of the table; the second line holds a
// kind keyword per column ("int", "float", "array", "string"; any other
// keyword skips its column). Every later line is a record: column 0 is its
// integer key, column j fills field j-1 of the record. Array cells are floats
// separated by ";", a "^" in a string cell stands for a comma. Cells beyond C
// are ignored.
//
// Every fault in the text raises CSVDataError naming the table, the line and
// the problem; the dictionary is then left as it was.
class CSVTableParser {
public:
    struct Line {
        int number;            // 1-based line number in the text
        std::string_view text; // without its line end
    };

    static std::vector<Line> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitCells(std::string_view line, char separator);

    // How a message names a cell: "key", or "column 3 (AttackSpeed)" for a field. The text
    // is made only for a message (every start reads every cell of every table).
    struct CellName {
        const char* name;
        std::size_t column = 0; // 0: the name alone
        std::string Text() const;
    };

    // Cell parsers. `what` names the cell in the message.
    static int32_t ParseInt(std::string_view cell, const std::string& table, int line, const CellName& what);
    static float ParseFloat(std::string_view cell, const std::string& table, int line, const CellName& what);
    static std::vector<float> ParseArray(std::string_view cell, const std::string& table, int line,
                                         const CellName& what);
    static std::string ParseString(std::string_view cell);

    template <typename T>
    static void Parse(const std::string& table, std::string_view text, CSVDictionary<T>& dic);
};

template <typename T>
void CSVTableParser::Parse(const std::string& table, std::string_view text, CSVDictionary<T>& dic) {
    const auto fields = CSVRecordLayout<T>::Fields();
    const std::vector<Line> lines = SplitLines(text);
    if (lines.empty()) {
        throw CSVDataError(table, 0, "the table is empty (no header line)");
    }

    const std::size_t columns = SplitCells(lines[0].text, ',').size();
    if (columns - 1 > fields.size()) {
        throw CSVDataError(table, lines[0].number,
                           "the header has " + std::to_string(columns) + " columns but a record has only " +
                               std::to_string(fields.size()) + " fields besides its key");
    }
    if (lines.size() < 2) {
        throw CSVDataError(table, lines[0].number, "the kind keyword line after the header is missing");
    }

    auto cellsOf = [&](const Line& line) {
        std::vector<std::string_view> cells = SplitCells(line.text, ',');
        if (cells.size() < columns) {
            throw CSVDataError(table, line.number,
                               "the line has " + std::to_string(cells.size()) + " cells, the header has " +
                                   std::to_string(columns));
        }
        cells.resize(columns);
        return cells;
    };

    // Column kinds from the keyword line; column 0 (the key) is always an int.
    const std::vector<std::string_view> keywords = cellsOf(lines[1]);
    std::vector<std::optional<CSVFieldKind>> kinds(columns);
    for (std::size_t j = 1; j < columns; ++j) {
        kinds[j] = CSVFieldKindFromKeyword(keywords[j]);
        const CSVField<T>& field = fields[j - 1];
        if (kinds[j] && *kinds[j] != field.Kind()) {
            throw CSVDataError(table, lines[1].number,
                               CellName{field.name, j}.Text() + ": keyword \"" + std::string(keywords[j]) +
                                   "\" does not match the field, which is " +
                                   CSVFieldKindKeyword(field.Kind()));
        }
    }

    CSVDictionary<T> loaded;
    std::unordered_map<int32_t, int> keyLines;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::vector<std::string_view> cells = cellsOf(line);
        const int32_t key = ParseInt(cells[0], table, line.number, {"key"});
        if (auto seen = keyLines.find(key); seen != keyLines.end()) {
            throw CSVDataError(table, line.number,
                               "key " + std::to_string(key) + " occurs twice (first on line " +
                                   std::to_string(seen->second) + ")");
        }
        keyLines.emplace(key, line.number);

        T record{};
        for (std::size_t j = 1; j < columns; ++j) {
            if (!kinds[j]) {
                continue; // unknown keyword: the field keeps its default
            }
            const CSVField<T>& field = fields[j - 1];
            const std::string_view cell = cells[j];
            switch (field.Kind()) {
            case CSVFieldKind::Int:
                field.assign(record, ParseInt(cell, table, line.number, {field.name, j}));
                break;
            case CSVFieldKind::Float:
                field.assign(record, ParseFloat(cell, table, line.number, {field.name, j}));
                break;
            case CSVFieldKind::Array:
                field.assign(record, ParseArray(cell, table, line.number, {field.name, j}));
                break;
            case CSVFieldKind::String:
                field.assign(record, ParseString(cell));
                break;
            }
        }
        loaded.Add(key, std::move(record));
    }

    if (dic.empty()) {
        dic = std::move(loaded);
        return;
    }
    for (const auto& [key, record] : loaded) {
        if (dic.ContainsKey(key)) {
            throw CSVDataError(table, keyLines[key], "key " + std::to_string(key) + " is already loaded");
        }
    }
    for (const auto& [key, record] : loaded) {
        dic.Add(key, record);
    }
}
