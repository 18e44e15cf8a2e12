/*
 * Checks the loaded data tables for values the game could not use, and prints or writes stored
 * preferences. CheckData loads the tables into a CSVManager of its own, prints the row counts and
 * runs a Checker over them. The Checker's methods append their findings to one shared list, so a
 * single run reports many faults together, and that list decides the return code. A fault during
 * loading ends the run earlier, before the counts and the checks. The two preference functions
 * share no state with the Checker and work only on the Prefs object passed in.
 */
#include "data/DataTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "data/CSVTableParser.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

// States an opponent may attack with, and defend with; together with the
// footwork and reaction states they make the fencer's registered set.
const std::set<std::string> kAttackStates = {"AttackSmall",  "AttackBig",        "AttackTwice",
                                             "BrokenAttack", "AttackTwice_Slow", "LightAttack"};
// Both role sets must stay subsets of kRegisteredStates. SkillState looks there first, so a state
// added only to a role set would still be reported as no fencer state.
const std::set<std::string> kDefenceStates = {"Block", "Block_Reactive", "Evade_Reactive"};
const std::set<std::string> kRegisteredStates = {
    "Idle",           "MoveForward", "MoveBack",       "AttackSmall", "AttackBig",    "BeAttacked",
    "Block",          "Retreat",     "Block_Reactive", "AttackTwice", "BrokenAttack", "AttackTwice_Slow",
    "Evade_Reactive", "LightAttack"};

constexpr int kCities = 9;
constexpr int kRankingPlaces = 100;
constexpr int kSuits = 5;
constexpr std::size_t kSuitLevels = 9; // levels 0 to 8
// No reward, price or upgrade cost is larger: a bigger one is a typing error, and sums of
// them stay far from the 32-bit limit.
constexpr double kMaxAmount = 1000000.0;

// Gathers problems instead of stopping at the first one. It keeps only a reference to the tables,
// so the CSVManager must outlive it.
class Checker {
public:
    explicit Checker(const CSVManager& data) : d(data) {}

    std::vector<std::string> problems;

    void Problem(const std::string& table, const std::string& what) {
        problems.push_back(table + ": " + what);
    }

    template <typename T>
    void RequireKeys(const std::string& table, const CSVDictionary<T>& dic, int first, int last,
                     const std::string& why) {
        // Both ends are included, and a range whose last key lies below its first checks nothing.
        // Names() relies on that when its table is empty and it passes 1 to 0.
        for (int key = first; key <= last; ++key) {
            if (!dic.ContainsKey(key)) {
                Problem(table, "key " + std::to_string(key) + " is missing (" + why + ")");
            }
        }
    }

    void RequireLength(const std::string& table, int32_t key, const char* field, std::size_t length,
                       std::size_t needed) {
        // Only a shortage counts as a problem; entries beyond the needed number are accepted.
        if (length < needed) {
            Problem(table, "key " + std::to_string(key) + ": " + field + " has " + std::to_string(length) +
                               " entries, at least " + std::to_string(needed) + " are read");
        }
    }

    void RequireEnemy(const std::string& table, int32_t key, const std::string& where, float value) {
        // Opponent keys in array cells are parsed as floats, so the lookup has to convert them the
        // same way as the game: 12.7 is looked up as key 12.
        const int32_t enemy = static_cast<int32_t>(value); // the game truncates
        if (!d.CSV_EnemyDic.ContainsKey(enemy)) {
            Problem(table, "key " + std::to_string(key) + ": " + where + " names opponent " +
                               std::to_string(enemy) + ", which is not in CSV_Enemy");
        }
    }

    // An amount of gold or diamonds: a whole number from 0 to a million. The line is that of
    // the key's row in the table text, the column its header name.
    void RequireAmount(const std::string& table, int32_t key, const std::string& column, int columnIndex,
                       double value, int entry = -1) {
        // Written as a test for the good range, so that a NaN, which fails both comparisons, is
        // reported too. Both 0 and 1000000 pass.
        if (value >= 0.0 && value <= kMaxAmount) return;
        std::string where = table + ", line " + std::to_string(LineOf(table, key)) + ", column " +
                            std::to_string(columnIndex) + " (" + column + ")";
        // The default of -1 marks a single value such as PriceValue, whose message names no entry.
        // List entries count from 0, so the first one must still be printed.
        if (entry >= 0) where += " entry " + std::to_string(entry);
        std::string shown = std::to_string(value);
        // std::to_string writes six decimals. Stripping the zeros stops at the decimal point at
        // the latest, so whole digits survive: "2000000.000000" becomes "2000000." and then
        // "2000000", while "-0.500000" becomes "-0.5".
        shown.erase(shown.find_last_not_of('0') + 1);
        if (!shown.empty() && shown.back() == '.') shown.pop_back();
        problems.push_back(where + ": " + shown + " is outside 0 to 1000000");
    }

    // Line of the row with this key in the table's text (0 when it cannot be found).
    static int LineOf(const std::string& table, int32_t key) {
        // The dictionaries hold records by key without their line numbers, so the text is loaded
        // and split again. This happens only once a bad amount has been found.
        auto text = engine::Resources::current().loadText("CSVData/" + table);
        if (!text) return 0;
        const auto lines = CSVTableParser::SplitLines(text->text);
        // Entries 0 and 1 are the header and the kind keywords, so records start at index 2. Empty
        // lines are dropped from the list, which is why the result is the stored line number and
        // not the index.
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const auto cells = CSVTableParser::SplitCells(lines[i].text, ',');
            std::string_view first = cells.empty() ? std::string_view() : cells[0];
            // std::from_chars does not skip leading blanks, and trailing ones would fail the
            // whole-cell test below, so both ends are trimmed first.
            while (!first.empty() && (first.front() == ' ' || first.front() == '\t'))
                first.remove_prefix(1);
            while (!first.empty() && (first.back() == ' ' || first.back() == '\t'))
                first.remove_suffix(1);
            int32_t k = 0;
            auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), k);
            // The number must fill the whole cell: "12x" yields 12 but leaves a character over, so
            // it does not count as key 12.
            if (ec == std::errc() && end == first.data() + first.size() && k == key) return lines[i].number;
        }
        return 0;
    }

    // The column numbers passed here are written by hand and appear only in messages. They count
    // the key as column 0, so RegularGoldWin is column 2 after EnemyID. If the columns of a table
    // are reordered, these numbers must follow.
    void Amounts() {
        for (const auto& [key, city] : d.CSV_CityDic) {
            for (std::size_t i = 0; i < city.RegularGoldWin.size(); ++i)
                RequireAmount("CSV_City", key, "RegularGoldWin", 2, city.RegularGoldWin[i],
                              static_cast<int>(i));
            for (std::size_t i = 0; i < city.ChestReward.size(); ++i)
                RequireAmount("CSV_City", key, "ChestReward", 3, city.ChestReward[i], static_cast<int>(i));
        }
        for (const auto& [key, suit] : d.CSV_EquipmentDic) {
            RequireAmount("CSV_Equipment", key, "PriceValue", 2, suit.PriceValue);
            for (std::size_t i = 0; i < suit.UpgradeValue.size(); ++i)
                RequireAmount("CSV_Equipment", key, "UpgradeValue", 5, suit.UpgradeValue[i],
                              static_cast<int>(i));
        }
    }

    void RequireRange(const std::string& table, int32_t key, const char* field,
                      const std::vector<float>& range) {
        RequireLength(table, key, field, range.size(), 2);
        // The size test keeps range[1] from being read in a short list, which RequireLength has
        // already reported. Equal ends are accepted and give a fixed duration.
        if (range.size() >= 2 && range[0] > range[1]) {
            Problem(table, "key " + std::to_string(key) + ": " + field + " minimum is above its maximum");
        }
    }

    void Cities() {
        RequireKeys("CSV_City", d.CSV_CityDic, 1, kCities, "the career has nine cities");
        for (const auto& [key, city] : d.CSV_CityDic) {
            // Eight opponents are five levels plus three championship rounds. The loop below looks
            // up only these first eight entries, so further ones may hold numbers that are no
            // opponent keys.
            RequireLength("CSV_City", key, "EnemyID", city.EnemyID.size(), 8);
            RequireLength("CSV_City", key, "RegularGoldWin", city.RegularGoldWin.size(), 6);
            RequireLength("CSV_City", key, "ChestReward", city.ChestReward.size(), 3);
            for (std::size_t i = 0; i < city.EnemyID.size() && i < 8; ++i) {
                RequireEnemy("CSV_City", key, "EnemyID entry " + std::to_string(i), city.EnemyID[i]);
            }
        }
    }

    void Names() {
        const int count = static_cast<int>(d.CSV_NameDic.Count());
        if (count == 0) {
            Problem("CSV_Name", "the table holds no names");
        }
        // Keys are unique, so finding each key from 1 to the row count proves there are no gaps
        // and no other keys. With three rows keyed 1, 2 and 5 the count is 3, and key 3 is
        // reported missing.
        RequireKeys("CSV_Name", d.CSV_NameDic, 1, count, "names are drawn from keys 1 to the row count");
        for (const auto& [key, name] : d.CSV_NameDic) {
            if (name.Name.empty()) {
                Problem("CSV_Name", "key " + std::to_string(key) + ": the name is empty");
            }
        }
    }

    // The length of AttackSpeed sets the number of levels and must match exactly, since its last
    // index is the top level. The other two lists are measured against it and may be longer.
    void Suits() {
        RequireKeys("CSV_Equipment", d.CSV_EquipmentDic, 1, kSuits, "the equipment screen shows five suits");
        for (const auto& [key, suit] : d.CSV_EquipmentDic) {
            if (suit.AttackSpeed.size() != kSuitLevels) {
                Problem("CSV_Equipment", "key " + std::to_string(key) + ": AttackSpeed has " +
                                             std::to_string(suit.AttackSpeed.size()) +
                                             " entries, the suit levels are 0 to 8 (9 entries)");
            }
            RequireLength("CSV_Equipment", key, "MoveSpeed", suit.MoveSpeed.size(), suit.AttackSpeed.size());
            // An upgrade leads from one level to the next, so nine levels need eight costs. The
            // test for an empty list matters because the size is unsigned, and 0 - 1 would wrap to
            // a huge requirement.
            RequireLength("CSV_Equipment", key, "UpgradeValue", suit.UpgradeValue.size(),
                          suit.AttackSpeed.empty() ? 0 : suit.AttackSpeed.size() - 1);
        }
    }

    void News() {
        std::set<int32_t> types;
        for (const auto& [key, news] : d.CSV_NewsDic) {
            types.insert(news.NewsType);
        }
        // Indexed directly by NewsType, so the two empty entries only keep types 2 to 9 in their
        // places. A new type needs both an entry here and a higher loop limit. Type 1 is not
        // required, so its absence is not reported.
        const char* const meaning[] = {"",
                                       "",
                                       "ordinary lines",
                                       "the regular-win line",
                                       "the championship-win line",
                                       "the single-touch-win line",
                                       "the purchase line",
                                       "prestige line 1",
                                       "prestige line 2",
                                       "prestige line 3"};
        for (int32_t type = 2; type <= 9; ++type) {
            if (types.count(type) == 0) {
                Problem("CSV_News",
                        "no row of NewsType " + std::to_string(type) + " (" + meaning[type] + ")");
            }
        }
    }

    void MiniGames() {
        RequireKeys("CSV_ReactionGame", d.CSV_ReactionGameDic, 1, 11, "the reaction game reads keys 1 to 11");
        RequireKeys("CSV_BubbleGame", d.CSV_BubbleGameDic, 1, 7, "the bubble game reads keys 1 to 7");
        // A missing row yields NaN, and each comparison below is false for NaN. The row is thus
        // reported once by RequireKeys and not a second time as a bad value.
        auto reaction = [&](int32_t key) {
            const CSV_ReactionGame* row = d.CSV_ReactionGameDic.Find(key);
            return row ? row->Parameter1 : NAN;
        };
        // Each mode pairs a starting lifetime with its lower limit eight keys further on: mode 0
        // uses keys 1 and 9, mode 2 uses keys 3 and 11. A limit equal to the start is accepted.
        for (int32_t mode = 0; mode < 3; ++mode) {
            const float fade = reaction(1 + mode);
            const float limit = reaction(9 + mode);
            if (fade <= 0 || limit <= 0 || limit > fade) {
                Problem("CSV_ReactionGame",
                        "keys " + std::to_string(1 + mode) + " and " + std::to_string(9 + mode) +
                            ": icon lifetimes must be positive, the limit not above the start");
            }
        }
        // Equal times are reported too, because the display time has to be strictly shorter.
        if (reaction(4) >= reaction(5)) {
            Problem(
                "CSV_ReactionGame",
                "key 4 (break display time) must be shorter than key 5 (generation interval), or a broken "
                "icon's hiding also hides the next icon");
        }
        // Only keys 1 to 3 are wave intervals and need a positive value. For keys 4 to 7 the check
        // ends with their presence.
        for (int32_t key = 1; key <= 3; ++key) {
            const CSV_BubbleGame* row = d.CSV_BubbleGameDic.Find(key);
            if (row && row->Parameter1 <= 0) {
                Problem("CSV_BubbleGame",
                        "key " + std::to_string(key) + ": the wave interval must be positive");
            }
        }
    }

    void Ranking() {
        RequireKeys("CSV_Ranking", d.CSV_RankingDic, 1, kRankingPlaces, "the ladder has 100 places");
        for (const auto& [key, place] : d.CSV_RankingDic) {
            // The cast lets this share the check made for array cells. A float holds whole numbers
            // exactly up to 16777216, so keys up to there come back unchanged.
            RequireEnemy("CSV_Ranking", key, "EnemyID", static_cast<float>(place.EnemyID));
        }
    }

    void Opponents() {
        RequireKeys("CSV_Enemy", d.CSV_EnemyDic, 99, 100, "the opponents of the two guided bouts");
        for (const auto& [key, enemy] : d.CSV_EnemyDic) {
            if (!d.CSV_SkillGroupDic.ContainsKey(enemy.SkillGroup)) {
                Problem("CSV_Enemy", "key " + std::to_string(key) + ": skill group " +
                                         std::to_string(enemy.SkillGroup) + " is not in CSV_SkillGroup");
            }
            if (!d.CSV_AIBehaviorDic.ContainsKey(enemy.AIBehavior)) {
                Problem("CSV_Enemy", "key " + std::to_string(key) + ": behaviour " +
                                         std::to_string(enemy.AIBehavior) + " is not in CSV_AIBehavior");
            }
        }
        // Behaviours and skill groups are checked row by row from their own tables, so a faulty
        // row is reported once however many opponents use it, and also when none does.
        for (const auto& [key, behavior] : d.CSV_AIBehaviorDic) {
            if (behavior.AttackRange <= 0) {
                Problem("CSV_AIBehavior", "key " + std::to_string(key) + ": AttackRange must be positive");
            }
            RequireRange("CSV_AIBehavior", key, "IdleTimeRange", behavior.IdleTimeRange);
            RequireRange("CSV_AIBehavior", key, "MoveRandomRange", behavior.MoveRandomRange);
            RequireRange("CSV_AIBehavior", key, "FindEnemyTimeRange", behavior.FindEnemyTimeRange);
        }
        for (const auto& [key, group] : d.CSV_SkillGroupDic) {
            SkillState(key, "Skill_1", group.Skill_1, kAttackStates, "an attack state");
            SkillState(key, "Skill_2", group.Skill_2, kAttackStates, "an attack state");
            SkillState(key, "Skill_3", group.Skill_3, kDefenceStates, "a defence state");
        }
    }

private:
    void SkillState(int32_t key, const char* field, const std::string& state,
                    const std::set<std::string>& allowed, const char* kind) {
        // Testing the full set first tells an unknown name from a known state in the wrong role.
        // "Idle" as Skill_1 is registered, so it is reported as not an attack state.
        if (kRegisteredStates.count(state) == 0) {
            Problem("CSV_SkillGroup",
                    "key " + std::to_string(key) + ": " + field + " \"" + state + "\" is not a fencer state");
        } else if (allowed.count(state) == 0) {
            Problem("CSV_SkillGroup",
                    "key " + std::to_string(key) + ": " + field + " \"" + state + "\" is not " + kind);
        }
    }

    const CSVManager& d;
};

} // namespace

int DataTools::CheckData(std::ostream& out, std::ostream& err) {
    CSVManager data;
    try {
        // Parsing throws at a fault, so only that one message is written and the cross-checks,
        // which need complete tables, do not run.
        data.AnalysisData();
    } catch (const CSVDataError& error) {
        err << error.what() << "\n";
        return 2;
    }

    const std::pair<const char*, std::size_t> counts[] = {
        {"CSV_City", data.CSV_CityDic.Count()},
        {"CSV_Name", data.CSV_NameDic.Count()},
        {"CSV_Equipment", data.CSV_EquipmentDic.Count()},
        {"CSV_News", data.CSV_NewsDic.Count()},
        {"CSV_ReactionGame", data.CSV_ReactionGameDic.Count()},
        {"CSV_AIBehavior", data.CSV_AIBehaviorDic.Count()},
        {"CSV_Enemy", data.CSV_EnemyDic.Count()},
        {"CSV_SkillGroup", data.CSV_SkillGroupDic.Count()},
        {"CSV_Ranking", data.CSV_RankingDic.Count()},
        {"CSV_BubbleGame", data.CSV_BubbleGameDic.Count()},
    };
    for (const auto& [table, rows] : counts) {
        out << table << ": " << rows << " rows\n";
    }

    Checker checker(data);
    // The checks do not depend on each other; their order only sets the order of the messages.
    checker.Cities();
    checker.Names();
    checker.Suits();
    checker.News();
    checker.MiniGames();
    checker.Ranking();
    checker.Opponents();
    checker.Amounts();
    for (const std::string& problem : checker.problems) {
        err << problem << "\n";
    }
    return checker.problems.empty() ? 0 : 2;
}

int DataTools::DumpPrefs(const engine::Prefs& prefs, std::ostream& out) {
    // Lines follow the order in which entries() yields them; no sorting happens here.
    for (const engine::PrefEntry& entry : prefs.entries()) {
        out << entry.key << '\t' << engine::prefKindName(entry.kind) << '\t' << entry.valueText() << '\n';
    }
    return 0;
}

// Tries the narrowest type first: "5" is stored as an integer, "5.0" as a float and "5a" as a
// string. The integer test must come first, because plain digits would pass the decimal test as
// well. On failure nothing is written to prefs; on success `error` is left untouched.
bool DataTools::ApplyPrefOption(engine::Prefs& prefs, const std::string& keyEqualsValue, std::string& error) {
    // Splits at the first "=", so the value may contain more of them: "A=b=c" stores "b=c" under
    // "A". An empty value is allowed and ends up as an empty string.
    const std::size_t equals = keyEqualsValue.find('=');
    if (equals == std::string::npos) {
        error = "--pref expects KEY=VALUE, got \"" + keyEqualsValue + "\"";
        return false;
    }
    const std::string key = keyEqualsValue.substr(0, equals);
    const std::string value = keyEqualsValue.substr(equals + 1);
    if (key.empty()) {
        error = "--pref \"" + keyEqualsValue + "\" has an empty key";
        return false;
    }

    const char* first = value.data();
    const char* last = value.data() + value.size();

    // An integer: optional minus sign and decimal digits only.
    const bool integerText = !value.empty() &&
                             std::all_of(value.begin() + (value[0] == '-' ? 1 : 0), value.end(),
                                         [](char c) { return c >= '0' && c <= '9'; }) &&
                             value != "-";
    if (integerText) {
        int32_t number = 0;
        const auto [end, ec] = std::from_chars(first, last, number);
        // Text made of digits only is meant as an integer, so 2147483648 is refused here and does
        // not slip through as a float or string.
        if (ec != std::errc() || end != last) {
            error = "--pref " + key + ": " + value + " is out of range for a 32-bit integer";
            return false;
        }
        prefs.setInt(key, number);
        return true;
    }

    // A decimal number: digits with one decimal point (and an optional exponent).
    const bool hasDigit =
        std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Limiting the characters keeps words such as "inf" and "nan", which std::from_chars would
    // read as numbers, as strings.
    const bool decimalChars = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    });
    if (hasDigit && decimalChars) {
        float number = 0;
        const auto [end, ec] = std::from_chars(first, last, number, std::chars_format::general);
        // Text that merely looks numeric falls through to the string case: "1-2" leaves characters
        // unread, and "+5" fails because std::from_chars takes no leading plus. A value too large
        // for a float, such as 1e99, is an error instead.
        if (ec == std::errc() && end == last && std::isfinite(number)) {
            prefs.setFloat(key, number);
            return true;
        }
        if (ec == std::errc::result_out_of_range) {
            error = "--pref " + key + ": " + value + " is out of range for a float";
            return false;
        }
    }

    prefs.setString(key, value);
    return true;
}
