// The executable run as a player, a script or a support person runs it: exit codes and
// messages of the failures that must never pass for success.
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/Prefs.h"
#include "tests/harness/TempFolder.h"

#include "data/CSVTableParser.h"
#include "data/CSV_Equipment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, so a missing
// log shows up as a failed text check and not as an exception.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of the game; stdout and stderr kept.
class GameRun {
public:
    // Starts the game and returns without waiting for it. The child gets this process's
    // environment less the names in unsetEnv, plus addEnv; to replace a variable, name it in the
    // first list and set it in the second, as the SDL test does with LD_LIBRARY_PATH.
    GameRun(const std::vector<std::string>& args, const std::vector<std::string>& unsetEnv = {},
            const std::vector<std::string>& addEnv = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool drop = false;
            // The match is at the start of the entry and includes the equals sign, so "DISPLAY"
            // drops DISPLAY=:0 but leaves WAYLAND_DISPLAY alone.
            for (const auto& name : unsetEnv)
                if (entry.rfind(name + "=", 0) == 0) drop = true;
            if (!drop) env.push_back(entry);
        }
        // SDL's dummy driver needs no sound device, so the runs work on a machine without one.
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.insert(env.end(), addEnv.begin(), addEnv.end());
        // envp points into the strings of env, so it is filled after the last insertion; growing
        // env later could move them. The same holds for argv and all below.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        // posix_spawn finds the end of both arrays by a null pointer.
        envp.push_back(nullptr);
        std::vector<std::string> all = {FENCING_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files and not to pipes, so a talkative child cannot block on a full pipe
        // while the test waits for it to end.
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // An empty input keeps the child from reading the terminal the tests run in.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // posix_spawn returns an error number instead of setting errno. The -1 keeps the
        // destructor from signalling a child that never started.
        if (posix_spawn(&pid_, FENCING_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that leaves early, at a failed ASSERT for example, still ends its child here. The
    // child is collected before logs_ goes, so it is no longer writing there.
    ~GameRun() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    // Blocks until the child ends. A child can be collected once, so later calls return the kept
    // code. A death by signal is given as 128 plus its number, as shells do: SIGKILL, 9, reads as
    // 137 and cannot be taken for an ordinary small exit code.
    int wait() {
        if (waited_) return code_;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
    }
    void signal(int sig) const { kill(pid_, sig); }
    // Reads the file anew at each call, so the text is sure to be complete only after wait().
    std::string out() const { return readFile(out_); }
    std::string err() const { return readFile(err_); }

private:
    // Must stay above out_ and err_: members are initialised in the order of their declaration and
    // both take their path from it.
    TempFolder logs_{"fencing-run"};
    fs::path out_ = logs_.path() / "out.txt";
    fs::path err_ = logs_.path() / "err.txt";
    pid_t pid_ = -1;
    bool waited_ = false;
    int code_ = -1;
};

// The folder's state as sorted "name:size" entries, a folder counting as 0, so that two states can
// be compared with ==. The sort is needed because directory_iterator promises no order. Names and
// sizes are compared, not contents.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + ":" +
                        std::to_string(e.is_regular_file() ? fs::file_size(e.path()) : 0));
    std::sort(names.begin(), names.end());
    return names;
}

// Thirty frames with a fixed seed: the shortest whole run, for tests that look at the start and
// the end of the program and not at the play.
const std::vector<std::string> kShortRun = {"--headless", "--frames", "30", "--seed", "1"};

// base is a copy, so kShortRun stays as it is for the other tests.
std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

} // namespace

TEST(ProgramRun, ASecondGameOnTheSameDataFolderSaysSoAndLeavesItAlone) {
    TempFolder data;
    {
        // A whole run first, so that the folder holds what a real game leaves there and the later
        // comparison has something to compare.
        GameRun first(with(kShortRun, {"--data-dir", data.path().string()}));
        ASSERT_EQ(first.wait(), 0) << first.err();
    }
    const auto before = listing(data.path());
    // The lock is held by the test process until the end of the test, so the game meets it held by
    // another process for its whole run.
    engine::FolderLock running; // as a game that is running holds it
    std::string error;
    ASSERT_TRUE(running.acquire(data.path(), error)) << error;
    GameRun second(with(kShortRun, {"--data-dir", data.path().string()}));
    // These tests expect 2 wherever the game refuses to start, which tells a refusal from a crash,
    // given as 128 or more.
    EXPECT_EQ(second.wait(), 2);
    EXPECT_NE(second.err().find("in use by another running game"), std::string::npos) << second.err();
    EXPECT_EQ(listing(data.path()), before);
}

TEST(ProgramRun, ASaveThatFailsIsNeverReportedAsSuccess) {
    TempFolder data;
    // The store's name points nowhere: nothing can be written.
    fs::create_symlink(data.path() / "gone" / "prefs.db", data.path() / "prefs.db");
    GameRun run(with(kShortRun, {"--data-dir", data.path().string()}));
    EXPECT_NE(run.wait(), 0);
    // The path named is the one in the data folder, which the player knows, not the place the link
    // points to.
    EXPECT_NE(run.err().find("your progress could not be saved to " + (data.path() / "prefs.db").string()),
              std::string::npos)
        << run.err();
}

// The report's folder does not exist, so the file cannot be created whatever rights the tests run
// with.
TEST(ProgramRun, AReportThatCannotBeWrittenFailsTheRun) {
    TempFolder data;
    GameRun run(
        with(kShortRun, {"--data-dir", data.path().string(), "--report", "/nonexistent/folder/report.json"}));
    EXPECT_NE(run.wait(), 0);
    EXPECT_NE(run.err().find("cannot write the report to /nonexistent/folder/report.json"), std::string::npos)
        << run.err();
}

TEST(ProgramRun, WithoutADisplayTheWindowedGameSaysSoAndNamesHeadless) {
    TempFolder data;
    // The first two variables name a display to open, and the third could choose a driver that
    // needs none, so all three must go for the window to fail.
    GameRun run({"--frames", "5", "--data-dir", data.path().string()},
                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.wait(), 2);
    EXPECT_NE(run.err().find("cannot open the game window"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("--headless"), std::string::npos) << run.err();
}

TEST(ProgramRun, OnlyAWindowLoadsSdlAndOneThatCannotBeLoadedIsNamed) {
    // Broken files under every name of SDL2 and SDL2_ttf, found before the real ones.
    TempFolder libs;
    for (const char* name : {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so", "libSDL2_ttf-2.0.so.0",
                             "libSDL2_ttf-2.0.so", "libSDL2_ttf.so"})
        std::ofstream(libs.path() / name) << "not a library";
    const std::vector<std::string> broken = {"LD_LIBRARY_PATH=" + libs.path().string()};
    TempFolder data;
    // With the same broken files in its way the headless game must still end well, so it cannot
    // depend on SDL being loaded.
    GameRun headless(with(kShortRun, {"--data-dir", data.path().string()}), {"LD_LIBRARY_PATH"}, broken);
    EXPECT_EQ(headless.wait(), 0) << headless.err();

    auto windowEnv = broken;
    // Gives the game a display to try, so that the failure is put down to the library and not to a
    // missing display.
    windowEnv.push_back("DISPLAY=:0");
    GameRun windowed({"--frames", "5", "--data-dir", data.path().string()},
                     {"LD_LIBRARY_PATH", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, windowEnv);
    EXPECT_EQ(windowed.wait(), 2);
    EXPECT_NE(windowed.err().find("cannot open the game window (cannot load SDL2 (libSDL2-2.0.so.0"),
              std::string::npos)
        << windowed.err();
}

TEST(ProgramRun, PrefsDumpOnlyReads) {
    // make receives the path of prefs.db and puts there what the case needs, or nothing. says is
    // looked for when the expected code is not 0.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        int code;
        const char* says;
    };
    // Runs the statement on the file, which sqlite3_open creates if needed, and closes it before
    // returning, so the store is at rest when the folder is listed. Errors are not looked at here;
    // a bad statement shows as a failing case.
    auto sql = [](const fs::path& file, const char* statement) {
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // The last two stores differ by one row: 'Odd' has kind 8, while 'Gold' has kind 0, which the
    // dump prints as int. One damaged row makes the whole dump fail, although the row for Gold is
    // sound.
    const std::vector<Case> cases = {
        {"no store yet", [](const fs::path&) {}, 2, "there is no preference store at"},
        {"not a database", [](const fs::path& f) { std::ofstream(f) << "not a database, just text\n"; }, 2,
         "cannot be read"},
        {"another program's database", [&](const fs::path& f) { sql(f, "CREATE TABLE songs (title TEXT);"); },
         2, "cannot be read"},
        {"a store with a damaged row",
         [&](const fs::path& f) {
             sql(f,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
                 "fvalue REAL, svalue TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('Gold', 0, 5, NULL, "
                 "NULL);"
                 "INSERT INTO prefs VALUES ('Odd', 8, 5, NULL, NULL);");
         },
         2, "damaged"},
        {"a good store",
         [&](const fs::path& f) {
             sql(f,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
                 "fvalue REAL, svalue TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('Gold', 0, 5, NULL, "
                 "NULL);");
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        const fs::path file = data.path() / "prefs.db";
        c.make(file);
        // Taken after the case is made and before the run. With no store the list is empty, so the
        // dump may not create one either.
        const auto before = listing(data.path());
        GameRun run({"--prefs-dump", "--data-dir", data.path().string()});
        EXPECT_EQ(run.wait(), c.code) << run.err();
        if (c.code != 0) {
            EXPECT_NE(run.err().find(c.says), std::string::npos) << run.err();
            EXPECT_NE(run.err().find(file.string()), std::string::npos) << run.err();
        } else {
            // The whole output is compared, so no other line may appear. A line is the key, the
            // type and the value with tabs between them.
            EXPECT_EQ(run.out(), "Gold\tint\t5\n");
        }
        EXPECT_EQ(listing(data.path()), before) << "the data folder is never changed";
    }
}

TEST(ProgramRun, BadDataStopsTheStartUpAsTheCheckDoesAndLeavesTheStoreAlone) {
    TempFolder data;
    TempFolder resources;
    fs::copy(FENCING_RESOURCES, resources.path(), fs::copy_options::recursive);
    // A gap in the names: the first run's ranking ladder could not be made.
    const fs::path names = resources.path() / "CSVData" / "CSV_Name.csv";
    std::stringstream kept;
    std::istringstream lines(readFile(names));
    // Copies every row but the one with key 60. The comma belongs to the match, so a key such as
    // 600 would be kept.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("60,", 0) != 0) kept << line << "\n";
    std::ofstream(names, std::ios::trunc) << kept.str();

    GameRun check({"--check-data", "--resources", resources.path().string()});
    EXPECT_EQ(check.wait(), 2);
    GameRun start(
        with(kShortRun, {"--data-dir", data.path().string(), "--resources", resources.path().string()}));
    EXPECT_EQ(start.wait(), 2) << start.err();
    EXPECT_NE(start.err().find("CSV_Name: key 60 is missing"), std::string::npos) << start.err();
    // The whole error text of the check must be found in one piece in that of the start, so the
    // two cannot drift apart in wording.
    EXPECT_NE(start.err().find(check.err()), std::string::npos) << "the same message as --check-data";
    EXPECT_FALSE(fs::exists(data.path() / "prefs.db")) << "no store is started on bad data";
}

TEST(ProgramRun, DataChangedAfterAPassingStartIsCheckedAgain) {
    TempFolder data;
    TempFolder resources;
    fs::copy(FENCING_RESOURCES, resources.path(), fs::copy_options::recursive);
    // Both starts use the same arguments and so the same data folder, where a pass of the first
    // could be remembered for the second.
    const auto args =
        with(kShortRun, {"--data-dir", data.path().string(), "--resources", resources.path().string()});
    {
        GameRun first(args);
        ASSERT_EQ(first.wait(), 0) << first.err();
    }
    // A table damaged between two starts: the second start still refuses it.
    const fs::path names = resources.path() / "CSVData" / "CSV_Name.csv";
    std::string text = readFile(names);
    // Searching with the line end in front finds the key at the start of a row and not a 60 inside
    // another one. row is thus the end of the line before.
    const std::size_t row = text.find("\n60,");
    ASSERT_NE(row, std::string::npos);
    // With row at 100 and the next line end at 110, this erases the 10 characters from 101 to 110
    // and leaves the line end at 100 in place.
    text.erase(row + 1, text.find('\n', row + 1) - row); // the row and its line end
    std::ofstream(names, std::ios::trunc) << text;
    GameRun second(args);
    EXPECT_EQ(second.wait(), 2) << second.err();
    EXPECT_NE(second.err().find("CSV_Name: key 60 is missing"), std::string::npos) << second.err();
}

TEST(ProgramRun, TerminationAndInterruptionSaveAndQuitCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        TempFolder data;
        // Game seconds: a headless menu runs far quicker than the clock, so the run is made
        // long enough that only the signal can end it.
        GameRun run({"--headless", "--seconds", "10000000", "--seed", "1", "--data-dir", data.path().string(),
                     "--pref", "Gold=4242"});
        // Until the first run has set the store up in memory (nothing is on disk before
        // the first scene change), then the signal.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        run.signal(sig);
        // An exit code of 0 shows that the game handled the signal and quit by itself; a SIGTERM
        // left to its default would read as 128 + 15 = 143.
        EXPECT_EQ(run.wait(), 0) << run.err();
        EXPECT_NE(run.err().find("progress saved"), std::string::npos) << run.err();
        // Opened read-only once the game has ended, so the values checked are those it wrote and
        // not ones made by opening the store.
        engine::Prefs onDisk;
        std::string error;
        ASSERT_TRUE(onDisk.openReadOnly(data.path() / "prefs.db", error)) << error;
        EXPECT_EQ(onDisk.getInt("Gold"), 4242);
        // The mark of the first set-up: it shows that the pause above was long enough and that the
        // saved store is a whole one, not just the --pref value.
        EXPECT_EQ(onDisk.getInt("hasInitiatePlayerPrefs"), 1);
    }
}

TEST(ProgramRun, AFencingSceneWithoutItsFencersEndsInAnOrderlyError) {
    struct Case {
        const char* what;
        const char* file;
        const char* replacement; // nullptr: removed
        const char* says;
        // Rows with four values keep this default; the guide's rows name their own scene.
        const char* scene = "FightingScene";
    };
    const Case cases[] = {
        {"fencer template missing", "Prefabs/Player.json", nullptr,
         "Prefabs/Player.json is missing or broken"},
        {"fencer model broken", "Models/Fencer.gltf", "{ \"asset\": ", "the fencer model of"},
        {"fight scene broken", "Scenes/FightingScene.json", "{\"objects\": 3}", "FightingScene.json"},
        {"result screen missing", "Prefabs/GameFinish_Panel.json", nullptr,
         "Prefabs/GameFinish_Panel.json is missing"},
        {"the guide's opponent missing", "Prefabs/Enemy.json", nullptr,
         "Prefabs/Enemy.json is missing or broken", "GuideScene"},
        {"the guide's fencer model broken", "Models/Fencer.gltf", "{ \"asset\": ", "the fencer model of",
         "GuideScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        TempFolder resources;
        // A fresh copy for each case, so the real resources stay whole and one case's damage does
        // not reach the next.
        fs::copy(FENCING_RESOURCES, resources.path(), fs::copy_options::recursive);
        if (c.replacement)
            std::ofstream(resources.path() / c.file, std::ios::trunc) << c.replacement;
        else
            fs::remove(resources.path() / c.file);
        GameRun run({"--headless", "--scene", c.scene, "--pref", "NewbieGuide_1=0", "--seed", "1",
                     "--data-dir", data.path().string(), "--resources", resources.path().string()});
        // A crash on the missing object would give 128 or more, so 2 together with the message
        // shows an orderly end.
        EXPECT_EQ(run.wait(), 2);
        EXPECT_NE(run.err().find(c.says), std::string::npos) << run.err();
    }
}

// The headless game, started in the equipment scene with just the table's prices in gold and
// diamonds, runs tests/app/scripts/all_suits.txt: every suit bought, equipped, raised to
// level 8 and each of its skill sets chosen, ending in the white suit with its second set,
// then a bout of level 1 fenced by the bot. The store and the report hold the result and
// the bout's fencer moves at the table's speeds for the white suit at level 8.
TEST(ProgramRun, TheAllSuitsScriptBuysEquipsAndUpgradesEverySuitThenFencesAtTheTableSpeeds) {
    CSVDictionary<CSV_Equipment> suits;
    CSVTableParser::Parse("CSV_Equipment", readFile(FENCING_RESOURCES "/CSVData/CSV_Equipment.csv"), suits);
    ASSERT_EQ(suits.Count(), 5u);
    // The exact sum of the prices, so that the run can end with nothing left only if each purchase
    // costs what the table says.
    int gold = 0;
    int diamonds = 0;
    for (int id = 1; id <= 5; ++id) {
        const CSV_Equipment& suit = *suits.Find(id);
        ASSERT_EQ(suit.UpgradeValue.size(), 8u) << suit.SuitName;
        for (float cost : suit.UpgradeValue)
            gold += static_cast<int>(cost);
        // Suit 1 adds its eight upgrades to the gold but no diamonds; a player has it from the
        // start, as the sandbox store tests also show.
        if (id > 1) diamonds += suit.PriceValue;
    }

    TempFolder data;
    TempFolder folder("all-suits");
    const std::string report = (folder.path() / "report.json").string();
    GameRun run({"--headless",     "--autoplay",
                 "--seed",         "7",
                 "--data-dir",     data.path().string(),
                 "--scene",        "EquipmentScene",
                 "--pref",         "Gold=" + std::to_string(gold),
                 "--pref",         "Diamond=" + std::to_string(diamonds),
                 "--pref",         "NewbieGuide_1=0",
                 "--pref",         "NewbieGuide_2=0",
                 "--input-script", FENCING_SOURCE_DIR "/tests/app/scripts/all_suits.txt",
                 "--report",       report});
    ASSERT_EQ(run.wait(), 0) << run.err();

    // The store: every suit owned at level 8, the white suit and its second set in use, and
    // not a coin or a diamond beyond the prices spent (the bout's prize aside).
    GameRun dumpRun({"--prefs-dump", "--data-dir", data.path().string()});
    ASSERT_EQ(dumpRun.wait(), 0) << dumpRun.err();
    std::map<std::string, std::string> stored;
    std::istringstream dump(dumpRun.out());
    for (std::string line; std::getline(dump, line);) {
        const auto tab = line.find('\t');
        // The key ends at the first tab and the value starts after the last: "Gold", "int", "5"
        // gives stored["Gold"] = "5", the type being dropped.
        stored[line.substr(0, tab)] = line.substr(line.rfind('\t') + 1);
    }
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(stored["HaveSuit_" + std::to_string(id)], "1") << "suit " << id;
        EXPECT_EQ(stored["SuitLevel_" + std::to_string(id)], "8") << "suit " << id;
    }
    EXPECT_EQ(stored["CurEquipSuit"], "1");
    // The index counts from 0, so 1 is the second set.
    EXPECT_EQ(stored["CurSkillIndex"], "1");
    EXPECT_EQ(stored["Skill_2_Name"], "AttackTwice_Slow");
    EXPECT_EQ(stored["Skill_3_Name"], "Block");
    EXPECT_EQ(stored["Diamond"], "0");
    EXPECT_FALSE(fs::exists(data.path() / "analytics.jsonl")) << "analytics are off unless turned on";

    const nlohmann::json summary = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(summary["suit"], 1);
    EXPECT_EQ(summary["suit_level"], 8);
    EXPECT_EQ(summary["skill_set"], 1);
    EXPECT_EQ(summary["diamonds"], 0);
    ASSERT_EQ(summary["bouts"].size(), 1u) << summary.dump(1);
    const nlohmann::json& bout = summary["bouts"][0];
    // All the gold given at the start is spent on upgrades, so what is left must equal the prize
    // of the one bout.
    EXPECT_EQ(summary["gold"], bout["gold"]);
    // The store's values are text here, so the number is turned into its JSON text for the
    // comparison.
    EXPECT_EQ(stored["Gold"], bout["gold"].dump());
    const CSV_Equipment& white = *suits.Find(1);
    // The table holds what is added to a base speed of 1, so an entry of 0.2 would mean 1.2. It is
    // indexed by the level itself, with 0 for a suit not yet upgraded, while the eight upgrade
    // costs have the indices 0 to 7. The tolerance covers the rounding from float.
    EXPECT_NEAR(bout["player_attack_speed"].get<double>(), 1.0 + white.AttackSpeed[8], 1e-4);
    EXPECT_NEAR(bout["player_move_speed"].get<double>(), 1.0 + white.MoveSpeed[8], 1e-4);
}

// The career played by itself from a fresh store: the guided first bout, the second guided
// bout, the map, the forced first upgrade through the equipment scene, then the levels; the
// stars the store keeps are the best of the bouts the report lists. With analytics on, the
// once-only events are written once, and every won level bout counts.
TEST(ProgramRun, TheCareerAutoplayGoesThroughTheGuidesAndTheFirstUpgradeIntoTheLevels) {
    TempFolder data;
    const fs::path report = data.path() / "report.json";
    // 700 seconds of game time, which a headless run passes much faster than the clock. The fixed
    // seed belongs to the expectations below: another may give a career that gets less far in that
    // time.
    GameRun run({"--headless", "--autoplay", "--seconds", "700", "--seed", "5", "--analytics", "on",
                 "--data-dir", data.path().string(), "--report", report.string()});
    ASSERT_EQ(run.wait(), 0) << run.err();
    const nlohmann::json r = nlohmann::json::parse(readFile(report));
    // The scenes in the order they were entered, without the loading scene and with repeats made
    // one: FightingScene, LoadingScene, FightingScene counts as a single FightingScene.
    std::vector<std::string> order;
    for (const std::string scene : r["scenes"])
        if (scene != "LoadingScene" && (order.empty() || order.back() != scene)) order.push_back(scene);
    // Must stop the test here if it fails, since the next check reads the first six entries.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"InitiateScene", "MainMenuScene", "GuideScene", "FightingScene",
                                        "GameMenuScene", "FightingScene"}));
    EXPECT_NE(std::find(order.begin(), order.end(), "EquipmentScene"), order.end());

    // The most stars won for each level of city 1. Lost bouts are left out, and a level's entry
    // starts at 0, so wins with 1, 3 and 2 stars give 3.
    std::map<int, int> best;
    for (const auto& bout : r["bouts"])
        if (bout["won"].get<bool>() && bout["city"] == 1)
            best[bout["level"].get<int>()] =
                std::max(best[bout["level"].get<int>()], bout["stars"].get<int>());
    EXPECT_GE(best.size(), 3u) << "the career reaches the third level of the first city";
    for (const auto& level : r["career"][0]["levels"]) {
        const int n = level["level"];
        // A level never won must show 0 stars. count comes first because best[n] would add an
        // entry for such a level, and the loop over best further down would then expect a win for
        // it.
        EXPECT_EQ(level["stars"].get<int>(), best.count(n) ? best[n] : 0) << "level " << n;
    }

    std::map<std::string, int> events;
    std::istringstream analytics(readFile(data.path() / "analytics.jsonl"));
    for (std::string line; std::getline(analytics, line);) {
        // The file holds one JSON object to a line, so each line is parsed by itself.
        const nlohmann::json e = nlohmann::json::parse(line);
        // Counts by title, name and value joined with slashes, for example "mission/first_win/2".
        // An event without a value keeps the slash at the end, as in "guide/start/".
        ++events[e["title"].get<std::string>() + "/" + e["name"].get<std::string>() + "/" +
                 e["value"].get<std::string>()];
    }
    // An event that was never written reads as 0 through the map and fails the check.
    for (const char* once : {"guide/start/", "UI/2-LevelClick/", "UI/3-LevelEnGarde/", "guide/jewel_box/"})
        EXPECT_EQ(events[once], 1) << once;
    for (const auto& [n, stars] : best) {
        const std::string level = std::to_string(n);
        EXPECT_EQ(events["mission/first_win/" + level], 1) << "level " << n;
        // At least once and not exactly: a level can be won again, while its first win above is
        // counted once.
        EXPECT_GE(events["mission/total_win/" + level], 1) << "level " << n;
        if (n > 1) {
            EXPECT_EQ(events["mission/first_enter/" + level], 1) << "level " << n;
        }
    }
    EXPECT_EQ(events.count("ad/big_ads/"), 0u) << "no advert is shown, so none is counted";
}

// tests/app/scripts/sandbox_dialog_keys.txt answers the sandbox store's dialog by the
// keyboard alone: the back key and Return (on CANCEL, where the focus starts) cancel and
// leave the sale open, Tab and Return buy its pack once.
TEST(ProgramRun, TheSandboxStoreDialogIsAnsweredByTheKeyboard) {
    TempFolder data;
    const fs::path report = data.path() / "report.json";
    // The fixed date makes the offer the same on whatever day the tests run. No gold or diamonds
    // are given, so the amounts in the report come from the purchase.
    GameRun run({"--headless", "--store", "sandbox", "--scene", "EquipmentScene", "--now", "2026-03-10T10:00",
                 "--pref", "NewbieGuide_1=0", "--pref", "NewbieGuide_2=0", "--data-dir", data.path().string(),
                 "--input-script", FENCING_SOURCE_DIR "/tests/app/scripts/sandbox_dialog_keys.txt",
                 "--report", report.string()});
    ASSERT_EQ(run.wait(), 0) << run.err();
    const nlohmann::json r = nlohmann::json::parse(readFile(report));
    // The black sale pack once, as the first day of buy_everything.txt buys it.
    EXPECT_EQ(r["gold"], 15000);
    EXPECT_EQ(r["diamonds"], 0);
    // Suit 2 comes with the pack; had the cancelled dialogs bought it too, the gold above would be
    // a multiple of 15000.
    EXPECT_EQ(r["suits_owned"], std::vector<int>({1, 2}));
}

// With the sandbox store, tests/app/scripts/buy_everything.txt buys the black sale pack and
// every shop pack (one first cancelled), then two days later the red sale pack and the shop
// again: the currencies, the suits, the pay news and the ads-free state follow the table.
TEST(ProgramRun, TheSandboxStoreBuysEveryPackOfTheShopAndTheSale) {
    TempFolder data;
    // One purchase of each of the six packs: 6330 diamonds here and 633000 gold below.
    const int shopDiamonds = 50 + 130 + 300 + 650 + 1700 + 3500;
    const int shopGold = 5000 + 13000 + 30000 + 65000 + 170000 + 350000;
    // One run of the script. gold, diamonds and suits are totals since the start and not the day's
    // gain, because both days use the same data folder.
    struct Day {
        const char* now;
        const char* pref;
        int gold, diamonds;
        std::vector<int> suits;
    };
    // Day one gives 633000 + 15000 = 648000 gold. Day two ends at 2 * 633000 + 45000 = 1311000, so
    // the red pack brings 30000 and suit 3 on top of the black pack's 15000.
    const Day days[] = {{"2026-03-10T10:00", "NewbieGuide_1=0", shopGold + 15000, shopDiamonds, {1, 2}},
                        {"2026-03-12T20:00",
                         "SalePopTimesInEquipmentScene=0",
                         2 * shopGold + 45000,
                         2 * shopDiamonds,
                         {1, 2, 3}}};
    for (const Day& day : days) {
        SCOPED_TRACE(day.now);
        const fs::path report = data.path() / "report.json";
        GameRun run({"--headless", "--store", "sandbox", "--scene", "EquipmentScene", "--now", day.now,
                     "--pref", day.pref, "--pref", "NewbieGuide_2=0", "--data-dir", data.path().string(),
                     "--input-script", FENCING_SOURCE_DIR "/tests/app/scripts/buy_everything.txt", "--report",
                     report.string()});
        // Stops the whole test, since the second day's totals build on the first day's store.
        ASSERT_EQ(run.wait(), 0) << run.err();
        const nlohmann::json r = nlohmann::json::parse(readFile(report));
        EXPECT_EQ(r["gold"], day.gold);
        EXPECT_EQ(r["diamonds"], day.diamonds);
        EXPECT_EQ(r["suits_owned"], day.suits);
        EXPECT_EQ(r["pay_news"], true);
        EXPECT_EQ(r["ads_free"], true);
    }
    // Reads the store in a run of its own, to show that the totals were saved and not just
    // reported. They are those of the second day.
    GameRun dumpRun({"--prefs-dump", "--data-dir", data.path().string()});
    ASSERT_EQ(dumpRun.wait(), 0) << dumpRun.err();
    for (const std::string& line :
         {"Gold\tint\t" + std::to_string(days[1].gold), "Diamond\tint\t" + std::to_string(days[1].diamonds),
          std::string("HaveSuit_3\tint\t1"), std::string("payNews\tint\t1"),
          std::string("Native_AdsFree\tint\t1")})
        EXPECT_NE(dumpRun.out().find(line), std::string::npos) << line;
}
