/*
 * Plays store purchases through Platform and checks what the player ends up with. A test asks for
 * a product with Billing and then plays the store's answer itself through OnPurchaseSuccess or
 * OnPurchaseCancelled. The results are read from PlayerPrefsManager, from the calls the recording
 * layer kept, from the harness log and, in the last test, from the prefs file. The rule behind the
 * tests is that a success counts only while a matching request is pending, so the order of request
 * and answer matters throughout.
 */
#include "tests/harness/ScenarioHarness.h"
#include "tests/platform/RecordingLayer.h"

#include "data/PlayerPrefsManager.h"
#include "platform/Platform.h"

#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace {

// The game after start-up, with a store that answers purchases.
class Purchase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadScene("InitiateScene"));
        h.step(2);
        // Installed after the start-up frames, so the layer's record holds nothing from loading
        // the scene.
        Platform::currentActivity = &layer;
        ASSERT_NE(Platform::Instance(), nullptr);
    }
    // The pointer leads into this fixture, and layer is destroyed before h, so it is cleared while
    // both still exist.
    void TearDown() override { Platform::currentActivity = nullptr; }

    // Billing has to come first: it leaves the pending request without which the success would
    // credit nothing.
    void Buy(const std::string& sku) {
        Platform::Billing(sku);
        Platform::Instance()->OnPurchaseSuccess(sku);
    }

    ScenarioHarness h;
    RecordingLayer layer;
};

TEST_F(Purchase, EveryProductCreditsWhatTheTableSays) {
    // A suit of 0 means that no suit is given, and a null event that none is sent.
    struct Case {
        const char* sku;
        int diamonds, gold, suit;
        bool news, adsFree;
        const char* event;
    };
    // For example, coin_499 must add 130 diamonds and no gold, raise the news flag, call
    // setAdsFree once and send one event. The two 199 packs leave the ads on, and the sale packs
    // give gold and a suit but no news, event or ad removal.
    const Case cases[] = {
        {"coin_199", 50, 0, 0, true, false, "store/diamond_buy01/"},
        {"coin_499", 130, 0, 0, true, true, "store/diamond_buy02/"},
        {"coin_999", 300, 0, 0, true, true, "store/diamond_buy03/"},
        {"coin_1999", 650, 0, 0, true, true, "store/diamond_buy04/"},
        {"coin_4999", 1700, 0, 0, true, true, "store/diamond_buy05/"},
        {"coin_9999", 3500, 0, 0, true, true, "store/diamond_buy06/"},
        {"gold_199", 0, 5000, 0, true, false, "store/gold_buy01/"},
        {"gold_499", 0, 13000, 0, true, true, "store/gold_buy02/"},
        {"gold_999", 0, 30000, 0, true, true, "store/gold_buy03/"},
        {"gold_1999", 0, 65000, 0, true, true, "store/gold_buy04/"},
        {"gold_4999", 0, 170000, 0, true, true, "store/gold_buy05/"},
        {"gold_9999", 0, 350000, 0, true, true, "store/gold_buy06/"},
        {"sale_499", 0, 15000, 2, false, false, nullptr},
        {"sale_999", 0, 30000, 3, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        // The cases share one running game, so flags left by the row before would spoil the next:
        // sale_499 expects no news right after gold_9999 raised it, and sale_999 must not give
        // suit 2.
        PlayerPrefsManager::PayNews(false);
        PlayerPrefsManager::SetHaveSuit(2, false);
        PlayerPrefsManager::SetHaveSuit(3, false);
        layer.calls.clear();
        // Balances carry over from row to row, so only the difference is compared.
        const int diamonds = PlayerPrefsManager::Diamond(), gold = PlayerPrefsManager::Gold();
        Buy(c.sku);
        EXPECT_EQ(PlayerPrefsManager::Diamond() - diamonds, c.diamonds);
        EXPECT_EQ(PlayerPrefsManager::Gold() - gold, c.gold);
        EXPECT_EQ(PlayerPrefsManager::GetHaveSuit(2), c.suit == 2);
        EXPECT_EQ(PlayerPrefsManager::GetHaveSuit(3), c.suit == 3);
        EXPECT_EQ(PlayerPrefsManager::PayNews(), c.news);
        EXPECT_EQ(layer.Count("setAdsFree"), c.adsFree ? 1 : 0);
        // Comparing the whole list also catches a second or unexpected event.
        EXPECT_EQ(layer.Events(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
    // Each success must have used up its own request.
    EXPECT_TRUE(Platform::PendingPurchases().empty());
}

// Only a purchase this game asked for, and only once: a repeated, unknown or unasked
// callback changes nothing and is logged.
TEST_F(Purchase, CallbacksThatWereNotAskedForCreditNothing) {
    // This uses up the only request for gold_199, which makes the next callback for it a repeat.
    Buy("gold_199");
    const int gold = PlayerPrefsManager::Gold(), diamonds = PlayerPrefsManager::Diamond();
    layer.calls.clear();
    h.clearLog();
    Platform::Instance()->OnPurchaseSuccess("gold_199");  // repeated
    Platform::Instance()->OnPurchaseSuccess("coin_9999"); // never asked for
    Platform::Instance()->OnPurchaseSuccess("gems_free"); // not a product
    Platform::Instance()->OnPurchaseSuccess("");
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold);
    EXPECT_EQ(PlayerPrefsManager::Diamond(), diamonds);
    EXPECT_EQ(layer.Count("setAdsFree"), 0);
    EXPECT_TRUE(layer.Events().empty());
    EXPECT_TRUE(h.logContains("'gold_199', which was not asked for or is already credited"));
    EXPECT_TRUE(h.logContains("'coin_9999', which was not asked for"));
    EXPECT_TRUE(h.logContains("unknown product 'gems_free'"));
    // Two purchases of one pack asked for: two credits, and no third.
    Platform::Billing("coin_199");
    // Requests for the same product are counted, not merged: two requests and three answers give 2
    // * 50 = 100 diamonds.
    Platform::Billing("coin_199");
    for (int i = 0; i < 3; ++i)
        Platform::Instance()->OnPurchaseSuccess("coin_199");
    EXPECT_EQ(PlayerPrefsManager::Diamond(), diamonds + 100);
}

TEST_F(Purchase, ACancelledPurchaseCannotBeCreditedLater) {
    const int gold = PlayerPrefsManager::Gold();
    Platform::Billing("gold_9999");
    // Cancelling withdraws the pending request, so the late success finds none.
    Platform::Instance()->OnPurchaseCancelled("gold_9999");
    Platform::Instance()->OnPurchaseSuccess("gold_9999");
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold);
}

TEST_F(Purchase, ACreditIsOnDiskAtOnce) {
    Buy("coin_4999");
    const int diamonds = PlayerPrefsManager::Diamond();
    // Read the file as another program would, while the game still runs.
    engine::Prefs file;
    std::string error;
    // A separate Prefs object reads the disk, not the game's memory, so this fails if a credit
    // waits for a later save.
    ASSERT_TRUE(file.openReadOnly(h.prefsFile(), error)) << error;
    EXPECT_EQ(file.getInt("Diamond"), diamonds);
    EXPECT_EQ(file.getInt("payNews"), 1);
}

} // namespace
