// Values given with --pref are in the store before the first scene reads it: the suit's
// speeds and the music setting of the very first frame follow them.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "data/CSVManager.h"
#include "data/PlayerInfo.h"
#include "engine/audio/AudioSource.h"
#include "framework/AudioManager.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct FirstFrame {
    std::optional<bool> musicMuted;
    float moveSpeed = -1.f;
    float attackSpeed = -1.f;
    float blueTopMove = -1.f; // the Blue Suit's level-8 entries in the loaded table
    float blueTopAttack = -1.f;
};

FirstFrame RunWithPrefs(const std::vector<std::string>& prefs) {
    TempFolder data;
    std::vector<std::string> args = {
        "fencing", "--headless", "--frames",           "2",           "--seed",
        "1",       "--data-dir", data.path().string(), "--resources", FENCING_TEST_RESOURCES};
    for (const auto& p : prefs) {
        args.push_back("--pref");
        args.push_back(p);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    CommandLine options;
    std::string error;
    EXPECT_TRUE(options.parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    FirstFrame seen;
    Game game(std::move(options));
    bool first = true;
    game.onFrame = [&] {
        if (!first) return;
        first = false;
        if (AudioManager* audio = AudioManager::Instance())
            if (engine::AudioSource* music = audio->audioSource.get()) seen.musicMuted = music->mute();
        seen.moveSpeed = PlayerInfo::Instance().playerMoveSpeed;
        seen.attackSpeed = PlayerInfo::Instance().playerAttackSpeed;
        const CSV_Equipment& blue = CSVManager::Instance().CSV_EquipmentDic.at(5);
        seen.blueTopMove = blue.MoveSpeed.at(8);
        seen.blueTopAttack = blue.AttackSpeed.at(8);
    };
    EXPECT_EQ(game.run(), 0);
    return seen;
}

TEST(StartUpPrefs, CommandLineValuesAreInForceFromTheFirstFrame) {
    const FirstFrame plain = RunWithPrefs({});
    ASSERT_TRUE(plain.musicMuted.has_value());
    EXPECT_FALSE(*plain.musicMuted);
    EXPECT_FLOAT_EQ(plain.moveSpeed, 0.f) << "the first-run suit at level 0";

    const FirstFrame given =
        RunWithPrefs({"CurEquipSuit=5", "HaveSuit_5=1", "SuitLevel_5=8", "SoundManager_openBgm=0"});
    ASSERT_TRUE(given.musicMuted.has_value());
    EXPECT_TRUE(*given.musicMuted);
    // The Blue Suit at level 8: the last entries of its speed rows.
    EXPECT_FLOAT_EQ(given.moveSpeed, given.blueTopMove);
    EXPECT_FLOAT_EQ(given.attackSpeed, given.blueTopAttack);
    EXPECT_GT(given.moveSpeed, 0.f);
}

} // namespace
