#include "engine/prefs/Prefs.h"
#include "engine/core/Log.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class PrefsStore : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::setQuiet(true);
        cb = engine::Log::addCallback([this](const std::string& m, const std::string&, engine::LogKind k) {
            if (k == engine::LogKind::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine::Log::removeCallback(cb);
        engine::Log::setQuiet(false);
    }
    std::filesystem::path file() const { return dir.path() / "prefs.sqlite"; }
    void sql(const std::string& statement) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().string().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    TempFolder dir{"fencing-prefs"};
    std::vector<std::string> errors;
    int cb = 0;
};

TEST_F(PrefsStore, ValuesSurviveASaveAndAReopenWithTheirKinds) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("Gold", 1500);
        p.setInt("Negative", -7);
        p.setFloat("Volume", 0.25f);
        p.setString("Name", "Frence \"fencer\" \xC3\xA9");
        p.setString("Empty", "");
        p.setInt("gold", 3); // keys are case-sensitive
        EXPECT_TRUE(p.hasUnsavedChanges());
        ASSERT_TRUE(p.save());
        EXPECT_FALSE(p.hasUnsavedChanges());
    }
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    EXPECT_EQ(p.getInt("Gold"), 1500);
    EXPECT_EQ(p.getInt("gold"), 3);
    EXPECT_EQ(p.getInt("GOLD", 42), 42);
    EXPECT_EQ(p.getInt("Negative"), -7);
    EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.25f);
    EXPECT_EQ(p.getString("Name"), "Frence \"fencer\" \xC3\xA9");
    EXPECT_TRUE(p.hasKey("Empty"));
    EXPECT_EQ(p.getString("Empty", "x"), "");
    // Read as another kind: the default.
    EXPECT_EQ(p.getInt("Volume", 9), 9);
    EXPECT_FLOAT_EQ(p.getFloat("Gold", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("Gold", "d"), "d");
    // Never written.
    EXPECT_EQ(p.getInt("Missing"), 0);
    EXPECT_EQ(p.getString("Missing"), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsStore, AKeyChangesKindAndDeletionsReachTheFile) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("A", 1);
        p.setInt("B", 2);
        p.setInt("C", 3);
        ASSERT_TRUE(p.save());
        p.setString("A", "now text");
        p.deleteKey("B");
        ASSERT_TRUE(p.save());
    }
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        EXPECT_EQ(p.getString("A"), "now text");
        EXPECT_EQ(p.getInt("A", -1), -1);
        EXPECT_FALSE(p.hasKey("B"));
        EXPECT_EQ(p.getInt("C"), 3);
        p.deleteAll();
        p.setInt("D", 4);
        ASSERT_TRUE(p.save());
    }
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    EXPECT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.getInt("D"), 4);
}

TEST_F(PrefsStore, NothingReachesTheFileBeforeSave) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("Unsaved", 5);
        // Dropped without save (a crash): nothing written.
    }
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    EXPECT_FALSE(p.hasKey("Unsaved"));
}

TEST_F(PrefsStore, ASaveIsOneTransactionAndAFailedSaveLosesNothing) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("Before", 1);
        ASSERT_TRUE(p.save());
    }
    // A trigger in the file refuses one key part-way through the save.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'M' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    p.setInt("A", 1); // written before "M" (keys are saved in order)
    p.setInt("M", 2);
    p.setInt("Z", 3);
    p.setInt("Before", 10);
    EXPECT_FALSE(p.save());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(file().string()), std::string::npos) << errors.back();
    EXPECT_TRUE(p.hasUnsavedChanges());
    EXPECT_EQ(p.getInt("M"), 2);
    {
        engine::Prefs other;
        ASSERT_TRUE(other.open(file()));
        EXPECT_FALSE(other.hasKey("A")) << "a part of the failed save reached the file";
        EXPECT_EQ(other.getInt("Before"), 1);
    }
    sql("DROP TRIGGER refuse");
    EXPECT_TRUE(p.save());
    engine::Prefs after;
    ASSERT_TRUE(after.open(file()));
    EXPECT_EQ(after.getInt("A"), 1);
    EXPECT_EQ(after.getInt("M"), 2);
    EXPECT_EQ(after.getInt("Z"), 3);
    EXPECT_EQ(after.getInt("Before"), 10);
}

TEST_F(PrefsStore, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(PrefsStore&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](PrefsStore& t) { std::ofstream(t.file(), std::ios::binary) << "this is not SQLite at all\n"; }},
        {"a database whose prefs table has other columns",
         [](PrefsStore& t) { t.sql("CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1);"); }},
        {"a value of an unknown kind",
         [](PrefsStore& t) {
             t.sql(
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
                 "fvalue REAL, svalue TEXT); INSERT INTO prefs VALUES ('Gold', 9, 1, NULL, NULL);");
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file());
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        c.damage(*this);
        std::ifstream original(file(), std::ios::binary);
        std::stringstream before;
        before << original.rdbuf();
        original.close();
        errors.clear();

        engine::Prefs p;
        EXPECT_TRUE(p.open(file())) << c.what;
        const auto aside = p.movedAside();
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)")))
            << aside;
        std::ifstream moved(aside, std::ios::binary);
        std::stringstream kept;
        kept << moved.rdbuf();
        EXPECT_EQ(kept.str(), before.str()) << c.what << ": the damaged file is kept as it was";
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_NE(errors.back().find(file().string()), std::string::npos) << errors.back();

        EXPECT_EQ(p.entries().size(), 0u) << c.what;
        p.setInt("Gold", 5);
        EXPECT_TRUE(p.save()) << c.what;
        engine::Prefs reopened;
        ASSERT_TRUE(reopened.open(file()));
        EXPECT_TRUE(reopened.movedAside().empty());
        EXPECT_EQ(reopened.getInt("Gold"), 5) << c.what;
    }
}

TEST_F(PrefsStore, AFolderThatCannotHoldTheFileKeepsValuesInMemory) {
    engine::Prefs p;
    EXPECT_FALSE(p.open(dir.path() / "no" / "such" / "folder" / "prefs.sqlite"));
    EXPECT_FALSE(errors.empty());
    p.setInt("Gold", 3);
    EXPECT_EQ(p.getInt("Gold"), 3);
    EXPECT_FALSE(p.save());
}

} // namespace
