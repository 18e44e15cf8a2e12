/*
 * Exercises the preference store against real SQLite files in a temporary folder, then the lock
 * that keeps a second game off a folder. Values go into a Prefs object in memory and reach the
 * file on save(), so the tests usually write with one object and check with a freshly opened one.
 * Damage, locks and refusals are made from outside the store, through sql(), a raw connection or
 * plain file writes. The fixture gathers logged errors so that a test can check what was reported.
 */
#include "engine/prefs/Prefs.h"
#include "engine/core/Log.h"
#include "engine/prefs/FolderLock.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class PrefsStore : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::setQuiet(true);
        // The callback captures this, so TearDown has to remove it before the fixture goes away.
        // Messages are kept in the order logged, which makes errors.back() the latest error.
        cb = engine::Log::addCallback([this](const std::string& m, const std::string&, engine::LogKind k) {
            if (k == engine::LogKind::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine::Log::removeCallback(cb);
        engine::Log::setQuiet(false);
    }
    std::filesystem::path file() const { return dir.path() / "prefs.sqlite"; }
    // Runs statements over a connection of its own, past any open Prefs. A failed ASSERT leaves
    // only this helper, not the calling test. SQLite allocates the error text, so it is given back
    // with sqlite3_free, which accepts null when there was no error.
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
    // Neither "Gold" nor "gold" may answer for "GOLD", so the default comes back.
    EXPECT_EQ(p.getInt("GOLD", 42), 42);
    EXPECT_EQ(p.getInt("Negative"), -7);
    EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.25f);
    EXPECT_EQ(p.getString("Name"), "Frence \"fencer\" \xC3\xA9");
    EXPECT_TRUE(p.hasKey("Empty"));
    // A stored empty string is a value and must win over the default "x".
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
        // The same key moves from a number to a text. After the reopen its old number must be
        // gone, so getInt("A", -1) gives -1.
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
        // Clearing and setting before a single save must keep that order: A and C go, D stays, and
        // the reopened store has exactly one entry.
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
    // Opened after the trigger is in place. The trigger aborts the insert of "M", by which time
    // "A" has already been written inside the transaction.
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    p.setInt("A", 1); // written before "M" (keys are saved in order)
    p.setInt("M", 2);
    p.setInt("Z", 3);
    p.setInt("Before", 10);
    EXPECT_FALSE(p.save());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(file().string()), std::string::npos) << errors.back();
    // The failed save must leave the changes pending in memory, since the later save() on this
    // same object succeeds without setting them again.
    EXPECT_TRUE(p.hasUnsavedChanges());
    EXPECT_EQ(p.getInt("M"), 2);
    {
        // A second store reads what is really in the file: "A" was rolled back, and "Before" still
        // has 1 although p holds 10.
        engine::Prefs other;
        ASSERT_TRUE(other.open(file()));
        EXPECT_FALSE(other.hasKey("A")) << "a part of the failed save reached the file";
        EXPECT_EQ(other.getInt("Before"), 1);
    }
    sql("DROP TRIGGER refuse");
    // With the trigger gone, the retry writes the four pending values in one go.
    EXPECT_TRUE(p.save());
    engine::Prefs after;
    ASSERT_TRUE(after.open(file()));
    EXPECT_EQ(after.getInt("A"), 1);
    EXPECT_EQ(after.getInt("M"), 2);
    EXPECT_EQ(after.getInt("Z"), 3);
    EXPECT_EQ(after.getInt("Before"), 10);
}

// Two kinds of unusable file, one that is not SQLite and one with the wrong columns, must take the
// same path: moved aside byte for byte, reported, and replaced by an empty store that can be
// saved.
TEST_F(PrefsStore, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter so that the table of cases can reach file() and sql()
        // without capturing anything.
        std::function<void(PrefsStore&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](PrefsStore& t) { std::ofstream(t.file(), std::ios::binary) << "this is not SQLite at all\n"; }},
        {"a database whose prefs table has other columns",
         [](PrefsStore& t) { t.sql("CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1);"); }},
    };
    for (const Case& c : cases) {
        // The first case leaves behind a new store and a moved file, so the folder is emptied
        // before the next one.
        std::filesystem::remove(file());
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        c.damage(*this);
        // The bytes are read before open() touches the file, to compare with the moved one. The
        // stream is closed again so that the test holds no handle while the file is moved.
        std::ifstream original(file(), std::ios::binary);
        std::stringstream before;
        before << original.rdbuf();
        original.close();
        errors.clear();

        engine::Prefs p;
        EXPECT_TRUE(p.open(file())) << c.what;
        const auto aside = p.movedAside();
        ASSERT_FALSE(aside.empty()) << c.what;
        // The name is the store's own plus ".corrupt-", eight digits, a dash and six digits, with
        // an optional further "-" and number.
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
        // The replacement is a proper store, so opening it again must not move anything aside.
        EXPECT_TRUE(reopened.movedAside().empty());
        EXPECT_EQ(reopened.getInt("Gold"), 5) << c.what;
    }
}

TEST_F(PrefsStore, AFolderThatCannotHoldTheFileKeepsValuesInMemory) {
    engine::Prefs p;
    // The parent folders do not exist and open() does not make them. The object still works as a
    // store in memory, but save() has to report failure.
    EXPECT_FALSE(p.open(dir.path() / "no" / "such" / "folder" / "prefs.sqlite"));
    EXPECT_FALSE(errors.empty());
    p.setInt("Gold", 3);
    EXPECT_EQ(p.getInt("Gold"), 3);
    EXPECT_FALSE(p.save());
}

TEST_F(PrefsStore, ALockedStoreIsWaitedForAndNeverTakenForADamagedOne) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("Gold", 4321);
        ASSERT_TRUE(p.save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().string().c_str(), &other), SQLITE_OK);
    char* err = nullptr;
    // An exclusive transaction on a second connection keeps the store from even reading the file,
    // as another program in the middle of a write could.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, &err), SQLITE_OK);

    // Held for longer than the store waits: the file is left alone and nothing is moved.
    {
        engine::Prefs p;
        // A short wait lets the test reach the refusal quickly, as the lock is not released in
        // this block.
        p.setBusyTimeoutMs(100);
        EXPECT_FALSE(p.open(file()));
        // busy() tells a locked file from a damaged one; here it must be set while movedAside()
        // stays empty.
        EXPECT_TRUE(p.busy());
        EXPECT_TRUE(p.movedAside().empty());
        p.setInt("Gold", 0);
        EXPECT_FALSE(p.save()) << "a store that could not be read must not be written over";
    }
    // Released while the store waits: it opens with everything in it.
    std::thread release([other] {
        // The release comes at 300 ms, well within the 5000 ms the store is told to wait, so
        // open() should meet the lock first and then succeed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    engine::Prefs p;
    p.setBusyTimeoutMs(5000);
    EXPECT_TRUE(p.open(file()));
    // The thread uses the connection, so it must finish before sqlite3_close.
    release.join();
    sqlite3_close(other);
    EXPECT_FALSE(p.busy());
    EXPECT_EQ(p.getInt("Gold"), 4321);
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only prefs.sqlite itself may remain.
    EXPECT_EQ(files, 1) << "nothing moved aside or copied";
}

TEST_F(PrefsStore, ADamagedRowCostsThatRowOnlyAndACopyIsKeptFirst) {
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        p.setInt("Gold", 700);
        p.setString("PlayerName", "Ana");
        p.setFloat("Volume", 0.5f);
        ASSERT_TRUE(p.save());
    }
    // The values follow the table's order: key, kind, ivalue, fvalue, svalue. "Odd" has a kind the
    // store does not accept, "Huge" and "Low" fall outside a 32-bit int (-2147483649 is one below
    // the smallest), "Text" has letters where a number belongs, "NoName" has no text, and 1e300 is
    // too large for a float. "Max" is the largest int and must still be read.
    sql("INSERT INTO prefs VALUES ('Odd', 9, 1, NULL, NULL);"
        "INSERT INTO prefs VALUES ('Huge', 0, 99999999999, NULL, NULL);"
        "INSERT INTO prefs VALUES ('Low', 0, -2147483649, NULL, NULL);"
        "INSERT INTO prefs VALUES ('Text', 0, 'abc', NULL, NULL);"
        "INSERT INTO prefs VALUES ('NoName', 2, NULL, NULL, NULL);"
        "INSERT INTO prefs VALUES ('Inf', 1, NULL, 1e300, NULL);"
        "INSERT INTO prefs VALUES ('Max', 0, 2147483647, NULL, NULL);");
    std::vector<std::string> warnings;
    // The fixture keeps errors only, so warnings need a callback of their own. It captures a local
    // list by reference and is removed as soon as the open is done.
    int wcb = engine::Log::addCallback([&](const std::string& m, const std::string&, engine::LogKind k) {
        if (k == engine::LogKind::Warning) warnings.push_back(m);
    });
    engine::Prefs p;
    ASSERT_TRUE(p.open(file()));
    engine::Log::removeCallback(wcb);
    EXPECT_TRUE(p.movedAside().empty());
    EXPECT_EQ(p.getInt("Gold"), 700);
    EXPECT_EQ(p.getString("PlayerName"), "Ana");
    EXPECT_FLOAT_EQ(p.getFloat("Volume"), 0.5f);
    EXPECT_EQ(p.getInt("Max"), 2147483647);
    std::vector<std::string> damaged = p.damagedKeys();
    // Sorted so that the check does not depend on the order in which the store lists the keys.
    std::sort(damaged.begin(), damaged.end());
    EXPECT_EQ(damaged, (std::vector<std::string>{"Huge", "Inf", "Low", "NoName", "Odd", "Text"}));
    for (const char* key : {"Odd", "Huge", "Low", "Text", "NoName", "Inf"}) {
        EXPECT_FALSE(p.hasKey(key)) << key << " must not read a truncated or made-up value";
        EXPECT_TRUE(std::any_of(
            warnings.begin(), warnings.end(),
            [&](const std::string& w) { return w.find(std::string("'") + key + "'") != std::string::npos; }))
            << "no warning names " << key;
    }
    // Unlike an unreadable file, this store stays in place and only a copy is made, named
    // ".damaged-" rather than ".corrupt-".
    ASSERT_FALSE(p.damagedCopy().empty());
    EXPECT_TRUE(std::regex_match(p.damagedCopy().filename().string(),
                                 std::regex(R"(prefs\.sqlite\.damaged-\d{8}-\d{6}(-\d+)?)")));
    {
        engine::Prefs copy;
        copy.setBusyTimeoutMs(100);
        std::string error;
        // Opened read-only so that looking at the copy does not repair it; the six bad rows must
        // still be there.
        ASSERT_TRUE(copy.openReadOnly(p.damagedCopy(), error)) << error;
        EXPECT_EQ(copy.damagedKeys().size(), 6u) << "the copy keeps the damaged rows as they were";
    }
    // The next save drops the bad rows; the store then reads clean.
    p.setInt("Gold", 701);
    // After this save the reopened store reports no damaged keys and so makes no further copy.
    ASSERT_TRUE(p.save());
    engine::Prefs again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_TRUE(again.damagedKeys().empty());
    EXPECT_TRUE(again.damagedCopy().empty());
    EXPECT_EQ(again.getInt("Gold"), 701);
}

TEST_F(PrefsStore, AFileSQLiteFindsDamagedKeepsTheRowsItCanStillRead) {
    // 600 rows of more than 100 bytes come to over 60000 bytes, enough to pass the check below for
    // more than eight pages of 4096, or 32768 bytes.
    constexpr int kKeys = 600;
    auto key = [](int n) {
        char buf[16];
        // Padding to four digits makes text order match number order, so K0000 is the first key
        // and lies far from the page that gets overwritten.
        std::snprintf(buf, sizeof buf, "K%04d", n);
        return std::string(buf);
    };
    {
        engine::Prefs p;
        ASSERT_TRUE(p.open(file()));
        for (int n = 0; n < kKeys; ++n)
            p.setString(key(n), std::string(100, static_cast<char>('a' + n % 26)));
        ASSERT_TRUE(p.save());
    }
    // The last page of the file (a leaf of the table, past the first keys) is overwritten.
    const auto size = std::filesystem::file_size(file());
    ASSERT_GT(size, 8u * 4096u);
    {
        // Opening for both input and output keeps the existing contents; output alone would empty
        // the file.
        std::fstream f(file(), std::ios::binary | std::ios::in | std::ios::out);
        // Seeks to 4096 bytes before the end, so the junk replaces the last page and the file
        // keeps its size.
        f.seekp(static_cast<std::streamoff>(size - 4096));
        const std::string junk(4096, '\xff');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    engine::Prefs p;
    EXPECT_TRUE(p.open(file()));
    ASSERT_FALSE(p.movedAside().empty()) << "SQLite's quick check finds the damage";
    // Some rows but not all of them must survive, so the count lies between 1 and 599. The exact
    // number depends on how the rows fall on pages.
    const std::size_t kept = p.entries().size();
    EXPECT_GT(kept, 0u) << "the rows before the damaged page are carried over";
    EXPECT_LT(kept, static_cast<std::size_t>(kKeys));
    EXPECT_EQ(p.getString(key(0)), std::string(100, 'a'));
    engine::Prefs reopened;
    ASSERT_TRUE(reopened.open(file()));
    EXPECT_TRUE(reopened.movedAside().empty());
    // This test never calls save() after the damage, so open() itself must have written the
    // rescued rows to the new file.
    EXPECT_EQ(reopened.entries().size(), kept);
}

// For a good store, two foreign files and no file at all, openReadOnly and a later save() must
// leave the folder as it was. The missing file must not be created either.
TEST_F(PrefsStore, ReadingOnlyChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(PrefsStore&)> make;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"a store",
         [](PrefsStore& t) {
             t.sql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue "
                   "INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('Gold', 0, "
                   "5, NULL, NULL);");
         },
         true},
        {"not a database", [](PrefsStore& t) { std::ofstream(t.file(), std::ios::binary) << "not SQLite\n"; },
         false},
        {"another program's database", [](PrefsStore& t) { t.sql("CREATE TABLE songs (title TEXT);"); },
         false},
        {"no file", [](PrefsStore&) {}, false},
    };
    for (const Case& c : cases) {
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        c.make(*this);
        // Lists names with sizes, so an added, removed or resized file shows up. Directory order
        // is not fixed, hence the sort.
        auto listing = [this] {
            std::vector<std::string> out;
            for (auto& e : std::filesystem::directory_iterator(dir.path()))
                out.push_back(e.path().filename().string() + ":" +
                              std::to_string(std::filesystem::file_size(e.path())));
            std::sort(out.begin(), out.end());
            return out;
        };
        auto before = listing();
        engine::Prefs p;
        std::string error;
        EXPECT_EQ(p.openReadOnly(file(), error), c.readable) << c.what << ": " << error;
        if (c.readable) {
            EXPECT_EQ(p.getInt("Gold"), 5);
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
        }
        // Setting a value is allowed and stays in memory, but save() must refuse even where the
        // file was readable.
        p.setInt("Gold", 6);
        EXPECT_FALSE(p.save()) << c.what;
        EXPECT_EQ(listing(), before) << c.what;
    }
}

} // namespace

// Both locks live in one process here, so the lock must also conflict between two objects of the
// same program. It is released when its object is destroyed, as the inner block shows.
TEST(FolderLock, ASecondGameOnTheFolderIsRefusedUntilTheFirstLeaves) {
    TempFolder dir{"fencing-lock"};
    std::string error;
    {
        engine::FolderLock first;
        ASSERT_TRUE(first.acquire(dir.path(), error)) << error;
        engine::FolderLock second;
        EXPECT_FALSE(second.acquire(dir.path(), error));
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_NE(error.find("in use by another running game"), std::string::npos) << error;
        EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
    }
    engine::FolderLock later;
    EXPECT_TRUE(later.acquire(dir.path(), error)) << "released when the first game goes";
    engine::FolderLock nowhere;
    EXPECT_FALSE(nowhere.acquire(dir.path() / "missing", error));
    // A missing folder is a failure too, but not one to blame on another game, so the two cases
    // stay apart.
    EXPECT_FALSE(nowhere.heldElsewhere());
}
