/*
 * Checks the static Platform calls and the MyFlurry analytics events from both sides: what they
 * answer when no native layer is set, and what reaches the layer when one is. The fixture points
 * Platform::currentActivity at a RecordingLayer, whose answers table supplies return values by
 * native method name and whose calls list keeps methods with their arguments. The pointer and the
 * advert counter are static, so the fixture sets them before a test and clears them after it.
 */
#include "tests/platform/RecordingLayer.h"

#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace {

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::currentActivity = &layer;
        Platform::adsCounter = 0;
    }
    void TearDown() override {
        // The layer is a member and dies with the fixture, so the static pointer must not go on
        // pointing at it.
        Platform::currentActivity = nullptr;
        Platform::adsCounter = 0;
    }
    RecordingLayer layer;
};

TEST(BridgeWithoutLayer, EveryCallAnswersItsFallback) {
    // This test runs without the fixture, so it makes sure of the missing layer itself.
    Platform::currentActivity = nullptr;
    // The fallbacks differ in direction: network and notifications read as on, adverts and the
    // store as unavailable, and counts and times as -1.
    EXPECT_TRUE(Platform::CheckNetworkAccess());
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), -1);
    EXPECT_EQ(Platform::GetTimeLeft(), -1);
    EXPECT_EQ(Platform::GetServerTime(), -1);
    EXPECT_FALSE(Platform::IsAdsFree());
    EXPECT_FALSE(Platform::IsFullScreenSmallReady());
    EXPECT_FALSE(Platform::IsZentuAdsReady());
    EXPECT_FALSE(Platform::CanShowZentuAds());
    EXPECT_TRUE(Platform::IsNotificationOn());
    EXPECT_EQ(Platform::GetPhoneMemory(), 400);
    EXPECT_EQ(Platform::GetAPILevel(), 20);
    EXPECT_EQ(Platform::GetPhoneModel(), "");
    EXPECT_FALSE(Platform::PurchasesAvailable());
    // Analytics and billing leave nothing behind: nothing is pending to be credited.
    MyFlurry::LevelClick();
    Platform::Billing("coin_199");
    // The call's name is noted even though no layer was there to take it.
    EXPECT_EQ(Platform::LastCall(), "internalBilling");
    EXPECT_TRUE(Platform::PendingPurchases().empty());
}

TEST_F(Bridge, CallsGoByTheirNativeNamesWithTheirArguments) {
    Platform::CreateBilling();
    Platform::SetAdsFree();
    Platform::FlurryLogEventMap("guide", "rate");
    ASSERT_EQ(layer.calls.size(), 3u);
    EXPECT_EQ(layer.calls[0].method, "internalCreateBilling");
    // The product ids travel as one string joined by '#', so their order and the separator are
    // part of what the native side receives.
    EXPECT_EQ(std::get<std::string>(layer.calls[0].args[0]),
              "coin_199#coin_499#coin_999#coin_1999#coin_4999#coin_9999#gold_199#gold_499#gold_999#"
              "gold_1999#gold_4999#gold_9999#sale_499#sale_999");
    EXPECT_EQ(layer.calls[1].method, "setAdsFree");
    EXPECT_TRUE(std::get<bool>(layer.calls[1].args[0]));
    // Events joins title, name and value with slashes, so an event without a value ends in a
    // slash.
    EXPECT_EQ(layer.Events(), std::vector<std::string>{"guide/rate/"}) << "an absent value is sent empty";
}

TEST_F(Bridge, AnAnswerOfTheWrongKindReadsAsTheFallback) {
    // A string is not converted to a number, so the count falls back to -1. The false below is of
    // the right kind and gets through, although that call's fallback is true.
    layer.answers["internalGetBonusCount"] = std::string("3");
    layer.answers["CheckNetworkAccess"] = false;
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    EXPECT_FALSE(Platform::CheckNetworkAccess());
}

// Every second request may show an advert: only when one is ready and the game is not
// ads-free; otherwise the count keeps growing so that the next request tries again.
TEST_F(Bridge, SmallAdvertCounter) {
    struct Case {
        bool ready, adsFree;
        // One entry per request; counters holds adsCounter after the same request.
        std::vector<bool> results;
        std::vector<int> counters;
        int shown;
    };
    // A request adds 1 to the count and answers true once it has reached 2. In the first case the
    // second request shows an advert and resets the count to 0, so the pattern repeats. In the
    // other two nothing is shown, the count runs 1, 2, 3, and the third request answers true as
    // well: true means that an advert was due, not that one appeared.
    const Case cases[] = {
        {true, false, {false, true, false, true}, {1, 0, 1, 0}, 2},
        {false, false, {false, true, true}, {1, 2, 3}, 0},
        {true, true, {false, true, true}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        // Emptied so that the totals checked below belong to this case alone.
        layer.calls.clear();
        Platform::adsCounter = 0;
        // The key has to match the native name letter for letter, here with a single l in "Ful";
        // under another spelling the answer would not be found.
        layer.answers["internalIsFulScreenSmallReady"] = c.ready;
        layer.answers["internalIsAdsFree"] = c.adsFree;
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            EXPECT_EQ(Platform::MySmallAdsCountShow(), c.results[i]) << i;
            EXPECT_EQ(Platform::adsCounter, c.counters[i]) << i;
        }
        EXPECT_EQ(layer.Count("internalShowFullScreenSmall"), c.shown);
        // Each advert shown is announced to analytics first.
        EXPECT_EQ(static_cast<int>(layer.Events().size()), c.shown);
    }
}

TEST_F(Bridge, AnalyticsNamesAndLevelNumbers) {
    // The two numbers fold into one level number, (first - 1) * 6 + second: (2,3) gives 9, (9,6)
    // gives 54 and (3,2) gives 14.
    MyFlurry::FirstEnter(2, 3);
    MyFlurry::FirstWin(1, 1);
    MyFlurry::TotalWin(9, 6);
    MyFlurry::TotalLose(3, 2);
    MyFlurry::DiamondPay(1);
    MyFlurry::CashPay(5);
    MyFlurry::GameStart();
    MyFlurry::UpgradeGuideEnter();
    MyFlurry::UpgradeGuideDone();
    MyFlurry::ChestReward();
    MyFlurry::MiniGameBubble();
    MyFlurry::MiniGameReaction();
    MyFlurry::Rate();
    MyFlurry::MiniAds();
    MyFlurry::BigAds();
    MyFlurry::Equipment();
    MyFlurry::LevelClick();
    MyFlurry::LevelEnGarde();
    MyFlurry::Initiative_upgrade();
    // Store events write their number with two digits, and CashPay is logged as a gold purchase.
    // The bubble game is mini_game02 and the reaction game mini_game01, the reverse of the order
    // in which they are called here.
    EXPECT_EQ(layer.Events(), (std::vector<std::string>{
                                  "mission/first_enter/9",
                                  "mission/first_win/1",
                                  "mission/total_win/54",
                                  "mission/total_lose/14",
                                  "store/diamond_buy01/",
                                  "store/gold_buy05/",
                                  "guide/start/",
                                  "guide/upgrade_star0/",
                                  "guide/upgrade_star1/",
                                  "guide/jewel_box/",
                                  "guide/mini_game02/",
                                  "guide/mini_game01/",
                                  "guide/rate/",
                                  "ad/mini_ads/",
                                  "ad/big_ads/",
                                  "UI/1-Equipment/",
                                  "UI/2-LevelClick/",
                                  "UI/3-LevelEnGarde/",
                                  "UI/4-initiative_upgrade/",
                              }));
}

TEST_F(Bridge, AlarmSaysWhetherTodaysBonusIsTaken) {
    // A count of -1 says that today's bonus is taken, which the alarm passes on as true; 2 is a
    // bonus still on offer and becomes false.
    layer.answers["internalGetBonusCount"] = std::int32_t{-1};
    Platform::SetNotificationAlarm();
    layer.answers["internalGetBonusCount"] = std::int32_t{2};
    Platform::SetNotificationAlarm();
    ASSERT_EQ(layer.Count("setNotificationAlarm"), 2);
    // The indexes 0 and 1 count on the bonus query adding no entry of its own to the list.
    EXPECT_TRUE(std::get<bool>(layer.calls[0].args[0]));
    EXPECT_FALSE(std::get<bool>(layer.calls[1].args[0]));
}

} // namespace
