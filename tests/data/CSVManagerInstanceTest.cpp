#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "tests/data/DataTestEnvironment.h"

// These tests need a process in which nothing has asked for the tables yet;
// they run as their own test entry (see CMakeLists.txt).

TEST(CSVManagerInstance, FailedLoadThrowsAndALaterCallLoadsAgain) {
    TempFolder empty;
    {
        engine::Resources nothing(empty.path());
        EXPECT_THROW(CSVManager::Instance(), CSVDataError);
    }

    engine::Resources shipped(FENCING_SOURCE_RESOURCES);
    const CSVManager* seenInside = nullptr;
    std::size_t citiesSeenInside = 99;
    int reads = 0;
    // Every table text read asks for the manager while it is still loading.
    shipped.registerLoader<engine::TextAsset>(
        {".csv", ".txt", ".json", ""},
        [&](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<engine::TextAsset> {
            ++reads;
            const CSVManager& nested = CSVManager::Instance();
            if (seenInside == nullptr) {
                seenInside = &nested;
                citiesSeenInside = nested.CSV_CityDic.Count();
            }
            EXPECT_EQ(&nested, seenInside);
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            auto asset = std::make_shared<engine::TextAsset>();
            asset->path = file.string();
            asset->text = text.str();
            return asset;
        });

    const CSVManager& loaded = CSVManager::Instance();
    EXPECT_EQ(reads, 10);
    EXPECT_EQ(seenInside, &loaded);
    EXPECT_EQ(citiesSeenInside, 0u); // the nested call got the object before its tables
    EXPECT_EQ(loaded.CSV_CityDic.Count(), 9u);
    EXPECT_EQ(&CSVManager::Instance(), &loaded);
    EXPECT_EQ(reads, 10); // loaded once
}
