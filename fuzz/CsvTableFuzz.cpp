// Fuzz target: the data tables' parser, on every record layout of the game.
#include "data/CSVManager.h"
#include "data/CSVTableParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// Only CSVDataError is caught here. Any other exception leaves the function, ends the run and so
// shows up as a finding.
template <typename T> void parse(const char* table, std::string_view text, CSVDictionary<T>& dic) {
    try {
        CSVTableParser::Parse(table, text, dic);
    } catch (const CSVDataError&) {
        // A refused table is the orderly outcome.
    }
}
} // namespace

// The first byte chooses the record layout and the rest is the table text. The choice is taken
// modulo 10, so byte 23 gives 3 and parses as CSV_News, while 9 or 19 falls to the default,
// CSV_BubbleGame. A new layout needs a larger modulus as well as its own case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The view ends at the input's size, with no terminating zero to rely on.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CSVManager m;
    switch (data[0] % 10) {
    case 0:
        parse("CSV_City", text, m.CSV_CityDic);
        break;
    case 1:
        parse("CSV_Name", text, m.CSV_NameDic);
        break;
    case 2:
        parse("CSV_Equipment", text, m.CSV_EquipmentDic);
        break;
    case 3:
        parse("CSV_News", text, m.CSV_NewsDic);
        break;
    case 4:
        parse("CSV_ReactionGame", text, m.CSV_ReactionGameDic);
        break;
    case 5:
        parse("CSV_Enemy", text, m.CSV_EnemyDic);
        break;
    case 6:
        parse("CSV_SkillGroup", text, m.CSV_SkillGroupDic);
        break;
    case 7:
        parse("CSV_AIBehavior", text, m.CSV_AIBehaviorDic);
        break;
    case 8:
        parse("CSV_Ranking", text, m.CSV_RankingDic);
        break;
    default:
        parse("CSV_BubbleGame", text, m.CSV_BubbleGameDic);
        break;
    }
    return 0;
}
