/*
 * Feeds short table texts to the parser and checks either the records that come out or the error
 * raised. In the good cases, text goes through ParseSuits into a dictionary, which the case's own
 * check function then inspects. In the bad cases the parser is called directly on a dictionary
 * that already holds a row, so the tests can compare the caught CSVDataError and also see that
 * this row survived. Both kinds of case sit in lists walked by a loop, so a new format rule
 * usually needs just another list entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CSVDataError.h"
#include "data/CSVTableParser.h"

namespace {

// Parse fills the dictionary through its reference argument, so each call starts from an empty one
// and rows cannot leak between cases. A CSVDataError passes straight through to the caller.
CSVDictionary<CSV_Equipment> ParseSuits(const std::string& text) {
    CSVDictionary<CSV_Equipment> dic;
    CSVTableParser::Parse("CSV_Equipment", text, dic);
    return dic;
}

// Base text for the line-end cases. Commas part cells and semicolons part array entries, so row 1
// yields arrays of three, one and two numbers. ExpectTwoSuits repeats these values; change both
// together.
const char* const kSuitsLf = "ID,SuitName,PriceValue,MoveSpeed,AttackSpeed,UpgradeValue\n"
                             "int,string,int,array,array,array\n"
                             "1,White,0,0;0.5;1,0.25,100;200\n"
                             "2,Black,60,0.1,0.2;0.3,300\n";

// One good input. The check is a std::function, so a case can pass either the shared
// ExpectTwoSuits or a generic lambda of its own.
struct FormatCase {
    const char* name;
    std::string text;
    std::function<void(const CSVDictionary<CSV_Equipment>&)> check;
};

// The count is asserted first because a mismatch leaves this helper at once, before the lookups by
// key that rely on both rows being there.
void ExpectTwoSuits(const CSVDictionary<CSV_Equipment>& dic) {
    ASSERT_EQ(dic.Count(), 2u);
    const CSV_Equipment& white = dic.at(1);
    EXPECT_EQ(white.SuitName, "White");
    EXPECT_EQ(white.PriceValue, 0);
    EXPECT_EQ(white.MoveSpeed, (std::vector<float>{0.f, 0.5f, 1.f}));
    EXPECT_EQ(white.AttackSpeed, (std::vector<float>{0.25f}));
    EXPECT_EQ(white.UpgradeValue, (std::vector<float>{100.f, 200.f}));
    EXPECT_EQ(dic.at(2).SuitName, "Black");
    EXPECT_EQ(dic.at(2).PriceValue, 60);
    EXPECT_EQ(dic.at(2).AttackSpeed, (std::vector<float>{0.2f, 0.3f}));
}

// The search resumes behind the inserted text. Turning "\n" into "\r\n" would otherwise find the
// line feed just inserted and never end: in "a\nb" the match is at 1 and the next search starts at
// 3. For the same reason `from` must not be empty, since an empty pattern matches at each
// position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// Each entry pins one rule of the format. Columns bind to record fields by position and the
// keyword line gives their kinds, so the checks look at fields a column did not reach as well as
// at those it filled.
TEST(CSVTableParser, FormatCases) {
    const std::vector<FormatCase> cases = {
        {"line feed ends", kSuitsLf, ExpectTwoSuits},
        {"carriage return line feed ends", Replace(kSuitsLf, "\n", "\r\n"), ExpectTwoSuits},
        {"blank lines anywhere and no final line end",
         std::string("\n\nID,SuitName,PriceValue,MoveSpeed,AttackSpeed,UpgradeValue\n\n"
                     "int,string,int,array,array,array\n\n\n"
                     "1,White,0,0;0.5;1,0.25,100;200\n\n"
                     "2,Black,60,0.1,0.2;0.3,300"),
         ExpectTwoSuits},
        {"blank lines with carriage returns", Replace(std::string(kSuitsLf) + "\n\n", "\n", "\r\n"),
         ExpectTwoSuits},
        {"caret stands for a comma, semicolon stays", "ID,SuitName\nint,string\n1,Red^ the Bold;Fast^^\n",
         [](const auto& dic) { EXPECT_EQ(dic.at(1).SuitName, "Red, the Bold;Fast,,"); }},
        {"lone line feed inside a carriage-return text stays in its line",
         "ID,SuitName\r\nint,string\r\n1,two\nlines\r\n",
         [](const auto& dic) { EXPECT_EQ(dic.at(1).SuitName, "two\nlines"); }},
        {"single-number and three-number arrays",
         "ID,SuitName,PriceValue,MoveSpeed\nint,string,int,array\n1,A,1,7\n2,B,2,1.5;-2;3e1\n",
         [](const auto& dic) {
             // A cell without a semicolon is still an array, with one entry.
             EXPECT_EQ(dic.at(1).MoveSpeed, (std::vector<float>{7.f}));
             EXPECT_EQ(dic.at(2).MoveSpeed, (std::vector<float>{1.5f, -2.f, 30.f}));
         }},
        {"cells beyond the header are not read", "ID,SuitName\nint,string,int\n1,White,not a number,;;\n",
         [](const auto& dic) {
             // The row has four cells and the header two. "not a number" would fail as an int, so
             // a clean parse with PriceValue at its default shows that the extra cells were
             // skipped.
             EXPECT_EQ(dic.at(1).SuitName, "White");
             EXPECT_EQ(dic.at(1).PriceValue, 0);
         }},
        {"unknown keyword skips its field and the next column binds to the next field",
         "ID,SuitName,PriceValue,MoveSpeed\nint,text,Int,array\n1,White,12,0.5\n",
         [](const auto& dic) {
             // "text" and "Int" are both unknown, which also shows that keywords are
             // case-sensitive. Their columns still use up SuitName and PriceValue, so the array
             // column lands in MoveSpeed rather than sliding forward to an earlier field.
             EXPECT_EQ(dic.at(1).SuitName, "");
             EXPECT_EQ(dic.at(1).PriceValue, 0);
             EXPECT_EQ(dic.at(1).MoveSpeed, (std::vector<float>{0.5f}));
         }},
        {"fewer columns than fields leave the rest at their defaults", "ID,SuitName\nint,string\n1,White\n",
         [](const auto& dic) {
             EXPECT_EQ(dic.at(1).SuitName, "White");
             EXPECT_TRUE(dic.at(1).MoveSpeed.empty());
         }},
        {"empty string cell and blanks around numbers",
         "ID,SuitName,PriceValue\nint,string,int\n 3 ,, +42 \n",
         [](const auto& dic) {
             // The key cell " 3 " is found as 3, so blanks are dropped around keys as well as
             // around values, and a leading plus sign is accepted.
             EXPECT_EQ(dic.at(3).SuitName, "");
             EXPECT_EQ(dic.at(3).PriceValue, 42);
         }},
        {"header texts and the key column's keyword are not read", "a,b\nwhatever,string\n-7,X\n",
         [](const auto& dic) { EXPECT_EQ(dic.at(-7).SuitName, "X"); }},
        {"enumeration follows the file order", "ID,SuitName\nint,string\n5,five\n2,two\n9,nine\n1,one\n",
         [](const auto& dic) {
             // The keys 5, 2, 9, 1 are neither ascending nor descending, so a container that
             // sorted them would fail here.
             std::vector<int32_t> keys;
             std::vector<std::string> names;
             for (const auto& [key, suit] : dic) {
                 keys.push_back(key);
                 names.push_back(suit.SuitName);
             }
             EXPECT_EQ(keys, (std::vector<int32_t>{5, 2, 9, 1}));
             EXPECT_EQ(names, (std::vector<std::string>{"five", "two", "nine", "one"}));
             // Positions count from 0: key 9 is the third row of the file.
             EXPECT_EQ(dic.IndexOf(9), 2);
         }},
        {"header and keyword line only give an empty table", "ID,SuitName\nint,string\n",
         [](const auto& dic) { EXPECT_EQ(dic.Count(), 0u); }},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception is turned into a recorded failure, so one broken case does not stop the
        // ones after it.
        try {
            c.check(ParseSuits(c.text));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected error: " << e.what();
        }
    }
}

// Covers the float and string columns of two other record types. The header uses short names such
// as "AR" that differ from the field names, which works because binding goes by position: the
// second column reaches AttackRange.
TEST(CSVTableParser, KindsFillEveryRecordType) {
    CSVDictionary<CSV_AIBehavior> behaviors;
    CSVTableParser::Parse("CSV_AIBehavior",
                          "ID,AR,Idle,Move,Find,Interval,WI,WM,WS,Cond\n"
                          "int,float,array,array,array,float,float,float,float,int\n"
                          "4,2.5,0.1;0.2,0.3;0.4,0.5;0.6,1.25,0.4,0.6,0.75,3\n",
                          behaviors);
    const CSV_AIBehavior& b = behaviors.at(4);
    EXPECT_FLOAT_EQ(b.AttackRange, 2.5f);
    EXPECT_EQ(b.FindEnemyTimeRange, (std::vector<float>{0.5f, 0.6f}));
    EXPECT_FLOAT_EQ(b.AttackIntervalTime, 1.25f);
    EXPECT_FLOAT_EQ(b.WeightSkillAction, 0.75f);
    EXPECT_EQ(b.Condition, 3);

    CSVDictionary<CSV_SkillGroup> groups;
    CSVTableParser::Parse("CSV_SkillGroup",
                          "ID,S1,W1,S2,W2,S3,W3\nint,string,float,string,float,string,float\n"
                          "1,AttackSmall,0.6,AttackBig,0.4,Block,0.1\n",
                          groups);
    EXPECT_EQ(groups.at(1).Skill_2, "AttackBig");
    EXPECT_FLOAT_EQ(groups.at(1).SkillWeight_3, 0.1f);
}

// One bad input. `line` counts from 1 with blank lines included and is 0 when no single line is to
// blame; `problem` needs to be just a part of the reported text.
struct BadCase {
    const char* name;
    std::string text;
    int line;
    std::string problem;
};

TEST(CSVTableParser, BadDataNamesTableLineAndProblem) {
    const std::string header = "ID,SuitName,PriceValue,MoveSpeed\nint,string,int,array\n";
    // Column numbers in the messages count from 0 with the key as column 0, so PriceValue is
    // column 2. Array entries count from 1 here: in "1;;2" the empty one is entry 2.
    const std::vector<BadCase> cases = {
        {"empty text", "\n\n", 0, "the table is empty"},
        {"keyword line missing", "ID,SuitName\n", 1, "kind keyword line after the header is missing"},
        {"keyword line short", "ID,SuitName,PriceValue\nint,string\n", 2,
         "the line has 2 cells, the header has 3"},
        {"row with fewer cells", header + "1,White,0,1\n2,Black,5\n", 4,
         "the line has 3 cells, the header has 4"},
        {"line numbers count blank lines", header + "\n\n1,White,0\n", 5, "the line has 3 cells"},
        {"int that does not parse", header + "1,White,5x,1\n", 3,
         "column 2 (PriceValue): \"5x\" is not an integer"},
        {"decimal in an int column", header + "1,White,1.5,1\n", 3, "\"1.5\" is not an integer"},
        {"int out of range", header + "1,White,3000000000,1\n", 3, "out of range for a 32-bit integer"},
        {"key that does not parse", header + "one,White,0,1\n", 3, "key: \"one\" is not an integer"},
        {"empty key", header + ",White,0,1\n", 3, "key: \"\" is not an integer"},
        {"caret in a number", header + "1,White,0,0^5\n", 3, "column 3 (MoveSpeed): \"0^5\" is not a number"},
        {"float that is not finite", header + "1,White,0,inf\n", 3, "\"inf\" is not a finite number"},
        {"float out of range", header + "1,White,0,1e999\n", 3, "out of range for a float"},
        {"empty array cell", header + "1,White,0,\n", 3, "column 3 (MoveSpeed): empty array cell"},
        {"empty array entry", header + "1,White,0,1;;2\n", 3, "entry 2 of array \"1;;2\" is empty"},
        {"trailing semicolon in an array", header + "1,White,0,1;\n", 3, "entry 2 of array \"1;\" is empty"},
        {"keyword that does not match its field", "ID,SuitName,PriceValue\nint,string,float\n1,White,0\n", 2,
         "column 2 (PriceValue): keyword \"float\" does not match the field, which is int"},
        {"more columns than fields", "ID,A,B,C,D,E,F\nint,string,int,array,array,array,int\n", 1,
         "the header has 7 columns but a record has only 5 fields"},
        {"duplicated key", header + "1,White,0,1\n2,Black,0,1\n1,Again,0,1\n", 5,
         "key 1 occurs twice (first on line 3)"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSVDictionary<CSV_Equipment> dic;
        // Key 77 occurs in none of the texts, so this row can be told apart from parsed ones. The
        // duplicate-key case reads two good rows before failing, and those must not show up
        // either.
        dic.Add(77, CSV_Equipment{"kept", 1, {}, {}, {}});
        try {
            CSVTableParser::Parse("CSV_Equipment", c.text, dic);
            ADD_FAILURE() << "no error raised";
        } catch (const CSVDataError& e) {
            EXPECT_EQ(e.Table(), "CSV_Equipment");
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
            const std::string prefix =
                c.line > 0 ? "CSV_Equipment, line " + std::to_string(c.line) + ": " : "CSV_Equipment: ";
            // Searching backwards from position 0 can match just at the start, so a result of 0
            // means that the message begins with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        }
        // A failed table leaves the dictionary as it was.
        EXPECT_EQ(dic.Count(), 1u);
        EXPECT_EQ(dic.at(77).SuitName, "kept");
    }
}
