/*
 * Runs the data check on the shipped tables and on deliberately damaged copies, then tries the
 * preference dump and the KEY=VALUE option on scratch stores. For a damaged table, TablesCopy
 * copies the shipped folder, a test rewrites one file in it, and Check makes that folder the
 * current resources root before calling CheckData. The tests expect code 0 for good data and 2 for
 * bad, with row counts on the first stream and complaints on the second. Many expected messages
 * contain keys, line numbers or row counts of the shipped tables, so editing those tables can
 * require changes here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "data/DataTools.h"
#include "tests/data/DataTestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened yields an empty
// string rather than an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The stream closes on return, so the text is on disk before the next
// reader opens the file.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the shipped tables in a scratch resources root.
class TablesCopy {
public:
    // The target folder must exist first: copying a directory onto an existing one puts its files
    // directly inside. `folder` is declared last in the class but is already constructed when this
    // body runs.
    TablesCopy() {
        fs::create_directories(tables());
        fs::copy(fs::path(FENCING_SOURCE_RESOURCES) / "CSVData", tables());
    }
    // The subfolder name matters because the tables are looked up as "CSVData/<name>" below the
    // resources root.
    fs::path tables() const { return folder.path() / "CSVData"; }
    fs::path table(const std::string& name) const { return tables() / (name + ".csv"); }

    // Line numbers (1-based) of `name` whose text starts with `prefix`.
    int LineStarting(const std::string& name, const std::string& prefix) const {
        // Returns the first match, or 0 when no line matches. Prefixes should include the comma:
        // "4," finds key 4, whereas "4" would also match a row such as "47,".
        std::istringstream lines(ReadFile(table(name)));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.rfind(prefix, 0) == 0) return number;
        }
        return 0;
    }

    // Rewrites each line that starts with `prefix` and keeps the others. If nothing matches, the
    // table stays as it was without any signal, so callers check with LineStarting first.
    void EditLine(const std::string& name, const std::string& prefix, const std::string& replacement) {
        std::istringstream lines(ReadFile(table(name)));
        std::string line, text;
        while (std::getline(lines, line)) {
            text += (line.rfind(prefix, 0) == 0 ? replacement : line);
            // getline strips the line feed, so it is put back here. A deleted row must lose it
            // too, or a blank line would remain in its place.
            if (!(line.rfind(prefix, 0) == 0 && replacement.empty())) text += "\n";
        }
        WriteFile(table(name), text);
    }

    // CheckData takes no path. It reads whichever Resources object is current, so this one has to
    // live until the call returns. Both strings are overwritten on each call.
    int Check(std::string& out, std::string& err) const {
        engine::Resources resources(folder.path());
        std::ostringstream o, e;
        const int code = DataTools::CheckData(o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    TempFolder folder;
};

} // namespace

// Pins the row counts of five tables and the order of the whole report.
TEST(DataTools, ShippedTablesPassTheCheck) {
    engine::Resources resources(FENCING_SOURCE_RESOURCES);
    std::ostringstream out, err;
    EXPECT_EQ(DataTools::CheckData(out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string report = out.str();
    for (const char* line : {"CSV_City: 9 rows\n", "CSV_Equipment: 5 rows\n", "CSV_ReactionGame: 11 rows\n",
                             "CSV_Ranking: 100 rows\n", "CSV_BubbleGame: 7 rows\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
    }
    std::istringstream lines(report);
    std::string line;
    std::vector<std::string> tables;
    // The text before the colon is the table name. Comparing the full list catches a missing,
    // extra or reordered table.
    while (std::getline(lines, line))
        tables.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(tables, CSVManager::GetFilesName());
}

TEST(DataTools, TableCutShortNamesTableAndLine) {
    TablesCopy copy;
    const std::string text = ReadFile(copy.table("CSV_Enemy"));
    // With a final line feed in the file, the number of line feeds equals the 1-based number of
    // the last row, which is the line the error has to name.
    const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // Cut the file in the middle of its last row.
    const std::size_t lastRow = text.rfind('\n', text.size() - 2) + 1;
    // The search for the last row starts at size - 2 to step over the final line feed. For
    // "a\nbcdefg\n" it finds the feed at 1, so the last row starts at 2 and "a\nbcde" is kept.
    WriteFile(copy.table("CSV_Enemy"), text.substr(0, lastRow + 4));

    std::string out, err;
    EXPECT_EQ(copy.Check(out, err), 2);
    EXPECT_NE(err.find("CSV_Enemy, line " + std::to_string(lineCount) + ": the line has"), std::string::npos)
        << err;
}

TEST(DataTools, BrokenCrossReferencesAreNamed) {
    // One edit and its complaint. An empty `replacement` deletes the row, and `expected` may name
    // another table than the edited one: removing opponent 54 from CSV_Enemy is reported against
    // CSV_City.
    struct Case {
        const char* name;
        const char* table;
        const char* rowPrefix;
        const char* replacement;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"opponent of a city level missing", "CSV_Enemy", "54,", "",
         "CSV_City: key 5: EnemyID entry 3 names opponent 54"},
        {"opponent of a ranking place missing", "CSV_Enemy", "150,", "",
         "CSV_Ranking: key 50: EnemyID names opponent 150"},
        {"guided bout opponent missing", "CSV_Enemy", "99,", "", "CSV_Enemy: key 99 is missing"},
        {"skill group missing", "CSV_SkillGroup", "47,", "", "skill group 47 is not in CSV_SkillGroup"},
        {"behaviour missing", "CSV_AIBehavior", "100,", "",
         "CSV_Enemy: key 100: behaviour 100 is not in CSV_AIBehavior"},
        {"unregistered skill state", "CSV_SkillGroup", "33,", "33,Lunge,0.5,AttackBig,0.5,Block,0.1",
         "CSV_SkillGroup: key 33: Skill_1 \"Lunge\" is not a fencer state"},
        {"defence state used as attack", "CSV_SkillGroup", "33,", "33,AttackSmall,0.5,Block,0.5,Block,0.1",
         "CSV_SkillGroup: key 33: Skill_2 \"Block\" is not an attack state"},
        {"attack state used as defence", "CSV_SkillGroup", "33,",
         "33,AttackSmall,0.5,AttackBig,0.5,AttackTwice,0.1",
         "CSV_SkillGroup: key 33: Skill_3 \"AttackTwice\" is not a defence state"},
        {"city missing", "CSV_City", "9,", "", "CSV_City: key 9 is missing"},
        {"city with too few opponents", "CSV_City", "2,", "2,21;22;23,100;120;150;180;200;220,220;450;750",
         "CSV_City: key 2: EnemyID has 3 entries, at least 8 are read"},
        {"gap in the names", "CSV_Name", "60,", "", "CSV_Name: key 60 is missing"},
        {"suit with too few levels", "CSV_Equipment", "4,", "4,Spider Suit,200,0;0.1,0;0.1,100",
         "CSV_Equipment: key 4: AttackSpeed has 2 entries"},
        {"reaction key missing", "CSV_ReactionGame", "11,", "", "CSV_ReactionGame: key 11 is missing"},
        {"bubble key missing", "CSV_BubbleGame", "7,", "", "CSV_BubbleGame: key 7 is missing"},
        {"ranking place missing", "CSV_Ranking", "100,", "", "CSV_Ranking: key 100 is missing"},
        {"behaviour range upside down", "CSV_AIBehavior", "55,",
         "55,2.5,0.9;0.2,0.4;0.9,0.6;1.2,2,0.5,0.5,0.4,0",
         "CSV_AIBehavior: key 55: IdleTimeRange minimum is above its maximum"},
        {"behaviour range of one number", "CSV_AIBehavior", "55,",
         "55,2.5,0.2,0.4;0.9,0.6;1.2,2,0.5,0.5,0.4,0",
         "CSV_AIBehavior: key 55: IdleTimeRange has 1 entries, at least 2 are read"},
        {"win news missing", "CSV_News", "19,", "", "CSV_News: no row of NewsType 4"},
        {"broken icon outlives the generation wait", "CSV_ReactionGame", "4,", "4,0.5",
         "CSV_ReactionGame: key 4 (break display time) must be shorter than key 5"},
        // Amounts that would wrap a currency or hand out nonsense.
        {"negative level reward", "CSV_City", "2,",
         "2,21;22;23;24;25;26;27;28,100;-120;150;180;200;220,220;450;750",
         "CSV_City, line 4, column 2 (RegularGoldWin) entry 1: -120 is outside 0 to 1000000"},
        {"chest above a million", "CSV_City", "2,",
         "2,21;22;23;24;25;26;27;28,100;120;150;180;200;220,220;450;2000000",
         "CSV_City, line 4, column 3 (ChestReward) entry 2: 2000000 is outside 0 to 1000000"},
        {"negative price", "CSV_Equipment", "4,",
         "4,Spider Suit,-200,0;0;0;0;0;0;0;0;0,0;0;0;0;0;0;0;0;0,1;1;1;1;1;1;1;1",
         "CSV_Equipment, line 6, column 2 (PriceValue): -200 is outside"},
        {"upgrade above a million", "CSV_Equipment", "4,",
         "4,Spider Suit,200,0;0;0;0;0;0;0;0;0,0;0;0;0;0;0;0;0;0,1;1;1;1;1;1;1;3000000",
         "CSV_Equipment, line 6, column 5 (UpgradeValue) entry 7: 3000000 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the damage of one from showing up in the next.
        TablesCopy copy;
        // Guards against a prefix that no longer occurs in the shipped table; the edit would then
        // change nothing and the failure below would be misleading.
        ASSERT_GT(copy.LineStarting(c.table, c.rowPrefix), 0);
        copy.EditLine(c.table, c.rowPrefix, c.replacement);
        std::string out, err;
        EXPECT_EQ(copy.Check(out, err), 2);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_NE(out.find("CSV_City: "), std::string::npos); // the counts are still printed
    }
}

TEST(DataTools, MissingTableIsNamed) {
    TablesCopy copy;
    fs::remove(copy.table("CSV_News"));
    std::string out, err;
    EXPECT_EQ(copy.Check(out, err), 2);
    // An exact comparison, so the missing table must give this one line and no follow-up
    // complaints.
    EXPECT_EQ(err, "CSV_News: the table resource \"CSVData/CSV_News\" is missing\n");
}

// The keys are written out of order to show the sorting, and the comma in the name shows that tabs
// are what separates the columns.
TEST(DataTools, DumpPrefsListsEveryKeySortedAndChangesNothing) {
    TempFolder folder;
    engine::Prefs prefs;
    prefs.open(folder.path() / "prefs.sqlite");
    prefs.setString("PlayerName", "Ana, the Swift");
    prefs.setInt("Gold", -5);
    prefs.setFloat("Volume", 0.25f);
    prefs.setInt("Diamond", 30);
    std::ostringstream out;
    EXPECT_EQ(DataTools::DumpPrefs(prefs, out), 0);
    EXPECT_EQ(out.str(), "Diamond\tint\t30\n"
                         "Gold\tint\t-5\n"
                         "PlayerName\tstring\tAna, the Swift\n"
                         "Volume\tfloat\t0.25\n");
    EXPECT_EQ(prefs.entries().size(), 4u);
}

TEST(DataTools, PrefOptionPicksTheKindOfTheValue) {
    // `key` and `kind` are compared just for accepted options; for refused ones `value` holds a
    // part of the error.
    struct Case {
        const char* option;
        bool ok;
        engine::PrefKind kind;
        const char* key;
        const char* value; // valueText() of the stored entry, or a part of the error
    };
    // The text picks the kind: a whole number becomes an int, one with a point or exponent a
    // float, anything else a string. A number too large for its kind is refused instead of falling
    // back to a string. The split is at the first equals sign, so "PlayerName=Ana=Bea" stores
    // "Ana=Bea".
    const std::vector<Case> cases = {
        {"Gold=1200", true, engine::PrefKind::Int, "Gold", "1200"},
        {"Gold=-3", true, engine::PrefKind::Int, "Gold", "-3"},
        {"Ratio=0.5", true, engine::PrefKind::Float, "Ratio", "0.5"},
        {"Ratio=-2.25", true, engine::PrefKind::Float, "Ratio", "-2.25"},
        {"Ratio=1e3", true, engine::PrefKind::Float, "Ratio", "1000"},
        {"PlayerName=Ana", true, engine::PrefKind::String, "PlayerName", "Ana"},
        {"PlayerName=Ana=Bea", true, engine::PrefKind::String, "PlayerName", "Ana=Bea"},
        {"Skill_1_Name=AttackTwice_Slow", true, engine::PrefKind::String, "Skill_1_Name", "AttackTwice_Slow"},
        {"Version=1.2.3", true, engine::PrefKind::String, "Version", "1.2.3"},
        {"Empty=", true, engine::PrefKind::String, "Empty", ""},
        {"Minus=-", true, engine::PrefKind::String, "Minus", "-"},
        {"NotANumber=nan", true, engine::PrefKind::String, "NotANumber", "nan"},
        {"Gold", false, engine::PrefKind::Int, "Gold", "expects KEY=VALUE"},
        {"=5", false, engine::PrefKind::Int, "", "empty key"},
        {"Gold=99999999999", false, engine::PrefKind::Int, "Gold", "out of range for a 32-bit integer"},
        {"Ratio=1e999", false, engine::PrefKind::Float, "Ratio", "out of range for a float"},
    };
    // Each option gets an empty store, which is why exactly one entry is expected after success
    // and none after a refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempFolder folder;
        engine::Prefs prefs;
        prefs.open(folder.path() / "prefs.sqlite");
        std::string error;
        EXPECT_EQ(DataTools::ApplyPrefOption(prefs, c.option, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(error, "");
            const auto entries = prefs.entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].key, c.key);
            EXPECT_EQ(entries[0].kind, c.kind);
            EXPECT_EQ(entries[0].valueText(), c.value);
        } else {
            EXPECT_NE(error.find(c.value), std::string::npos) << error;
            EXPECT_TRUE(prefs.entries().empty());
        }
    }
}
