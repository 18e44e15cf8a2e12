/*
 * Checks that a passed data check is remembered for one pair of folders and forgotten once the
 * resources change or the stamp itself is damaged. The fixture builds a small resources tree and
 * an empty data folder for each test. The tests make a new DataCheckStamp for each call, so what
 * one records must reach the next through the data folder and not through a member.
 */
#include "app/DataCheckStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class DataCheckStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("stamp-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        resources = root / "resources";
        data = root / "data";
        // The name is built from the seed and the test's name, so it can repeat; files left by a
        // killed run would spoil the first check.
        fs::remove_all(root);
        fs::create_directories(resources / "CSVData");
        fs::create_directories(resources / "Scenes");
        fs::create_directories(data);
        write(resources / "CSVData" / "CSV_City.csv", "id,name\n1,Paris\n");
        write(resources / "Scenes" / "index.json", R"({"scenes": []})");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path root, resources, data;
};

TEST_F(DataCheckStampTest, APassIsRememberedUntilTheDataChanges) {
    EXPECT_FALSE(DataCheckStamp(resources, data).passedBefore()) << "nothing recorded yet";
    DataCheckStamp(resources, data).recordPass();
    EXPECT_TRUE(DataCheckStamp(resources, data).passedBefore());
    EXPECT_FALSE(DataCheckStamp(resources, root / "elsewhere").passedBefore()) << "another data folder";

    const fs::path city = resources / "CSVData" / "CSV_City.csv";
    // The order matters: each change works on the tree the one before it left, so Extra.json is
    // there to be removed.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a table edited", [&] { write(city, "id,name\n1,Rome\n2,Oslo\n"); }},
        {"same size, new time",
         [&] {
             write(city, "id,name\n1,Pari_\n");
             fs::last_write_time(city, fs::last_write_time(city) + std::chrono::seconds(5));
         }},
        {"a scene added", [&] { write(resources / "Scenes" / "Extra.json", "{}"); }},
        {"a file removed", [&] { fs::remove(resources / "Scenes" / "Extra.json"); }},
        {"a file moved to another folder, size and time kept",
         [&] {
             fs::create_directories(resources / "Scenes" / "Old");
             // A rename keeps the size and the time, so the path alone tells the moved file from
             // the old one.
             fs::rename(resources / "Scenes" / "index.json", resources / "Scenes" / "Old" / "index.json");
         }},
        {"the stamp damaged", [&] { write(data / DataCheckStamp::kFileName, "not a digest"); }},
    };
    for (const auto& [what, change] : changes) {
        // The pass is recorded for the tree as it now stands, so the refusal below is due to this
        // change alone.
        DataCheckStamp(resources, data).recordPass();
        ASSERT_TRUE(DataCheckStamp(resources, data).passedBefore()) << what;
        change();
        EXPECT_FALSE(DataCheckStamp(resources, data).passedBefore()) << what;
    }
}

TEST_F(DataCheckStampTest, AnUnreadableResourcesFolderIsAlwaysChecked) {
    const fs::path missing = root / "no-such-folder";
    // A pass over a folder that cannot be read must leave no stamp behind.
    DataCheckStamp(missing, data).recordPass();
    EXPECT_FALSE(fs::exists(data / DataCheckStamp::kFileName));
    EXPECT_FALSE(DataCheckStamp(missing, data).passedBefore());
}

} // namespace
