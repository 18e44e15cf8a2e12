#include "tests/harness/TempFolder.h"

#include "data/CSVTableParser.h"
#include "data/CSV_Equipment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game with its arguments; the exit code, with stdout and stderr left in `folder`.
int RunGame(const TempFolder& folder, const std::string& arguments) {
    const std::string command = std::string("'") + FENCING_GAME + "' " + arguments + " >'" +
                                (folder.path() / "out.txt").string() + "' 2>'" +
                                (folder.path() / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The headless game, started in the equipment scene with just the table's prices in gold and
// diamonds, runs tests/app/scripts/all_suits.txt: every suit bought, equipped, raised to
// level 8 and each of its skill sets chosen, ending in the white suit with its second set,
// then a bout of level 1 fenced by the bot. The store and the report hold the result and
// the bout's fencer moves at the table's speeds for the white suit at level 8.
TEST(AllSuitsScript, BuysEquipsAndUpgradesEverySuitThenFencesAtTheTableSpeeds) {
    CSVDictionary<CSV_Equipment> suits;
    CSVTableParser::Parse("CSV_Equipment", ReadFile(FENCING_TEST_RESOURCES "/CSVData/CSV_Equipment.csv"),
                          suits);
    ASSERT_EQ(suits.Count(), 5u);
    int gold = 0;
    int diamonds = 0;
    for (int id = 1; id <= 5; ++id) {
        const CSV_Equipment& suit = *suits.Find(id);
        ASSERT_EQ(suit.UpgradeValue.size(), 8u) << suit.SuitName;
        for (float cost : suit.UpgradeValue)
            gold += static_cast<int>(cost);
        if (id > 1) diamonds += suit.PriceValue;
    }

    TempFolder folder("all-suits");
    const std::string data = "--data-dir '" + (folder.path() / "data").string() + "'";
    const std::string report = (folder.path() / "report.json").string();
    const int code =
        RunGame(folder, "--headless --autoplay --seed 7 " + data + " --scene EquipmentScene --pref Gold=" +
                            std::to_string(gold) + " --pref Diamond=" + std::to_string(diamonds) +
                            " --pref NewbieGuide_1=0 --pref NewbieGuide_2=0 --input-script '" +
                            FENCING_SOURCE_DIR "/tests/app/scripts/all_suits.txt' --report '" + report + "'");
    ASSERT_EQ(code, 0) << ReadFile(folder.path() / "err.txt");

    // The store: every suit owned at level 8, the white suit and its second set in use, and
    // not a coin or a diamond beyond the prices spent (the bout's prize aside).
    ASSERT_EQ(RunGame(folder, "--prefs-dump " + data), 0);
    std::map<std::string, std::string> stored;
    std::istringstream dump(ReadFile(folder.path() / "out.txt"));
    for (std::string line; std::getline(dump, line);) {
        const auto tab = line.find('\t');
        stored[line.substr(0, tab)] = line.substr(line.rfind('\t') + 1);
    }
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(stored["HaveSuit_" + std::to_string(id)], "1") << "suit " << id;
        EXPECT_EQ(stored["SuitLevel_" + std::to_string(id)], "8") << "suit " << id;
    }
    EXPECT_EQ(stored["CurEquipSuit"], "1");
    EXPECT_EQ(stored["CurSkillIndex"], "1");
    EXPECT_EQ(stored["Skill_2_Name"], "AttackTwice_Slow");
    EXPECT_EQ(stored["Skill_3_Name"], "Block");
    EXPECT_EQ(stored["Diamond"], "0");

    const nlohmann::json run = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(run["suit"], 1);
    EXPECT_EQ(run["suit_level"], 8);
    EXPECT_EQ(run["skill_set"], 1);
    EXPECT_EQ(run["diamonds"], 0);
    ASSERT_EQ(run["bouts"].size(), 1u) << run.dump(1);
    const nlohmann::json& bout = run["bouts"][0];
    EXPECT_EQ(run["gold"], bout["gold"]);
    EXPECT_EQ(stored["Gold"], bout["gold"].dump());
    const CSV_Equipment& white = *suits.Find(1);
    EXPECT_NEAR(bout["player_attack_speed"].get<double>(), 1.0 + white.AttackSpeed[8], 1e-4);
    EXPECT_NEAR(bout["player_move_speed"].get<double>(), 1.0 + white.MoveSpeed[8], 1e-4);
}

} // namespace
