/*
 * Turns game events into a title, a name and a value and hands them to Platform, which passes them
 * to the native layer. Mission events carry the level number as their value; the others leave it
 * empty. Nothing here remembers what was sent, so a second call sends the event again.
 */
#include "platform/MyFlurry.h"

#include "platform/Platform.h"

namespace {
void Send(const char* title, const std::string& name, const std::string& value = "") {
    Platform::FlurryLogEventMap(title, name, value);
}
std::string Level(int city, int level) {
    // City 2, level 3 is sent as 9: (2 - 1) * 6 + 3.
    return std::to_string(MyFlurry::LevelNumber(city, level));
}
} // namespace

void MyFlurry::DiamondPay(int value) {
    // The number follows a fixed 0: 3 gives diamond_buy03.
    Send(store, "diamond_buy0" + std::to_string(value));
}
void MyFlurry::CashPay(int value) {
    Send(store, "gold_buy0" + std::to_string(value));
}
void MyFlurry::Rate() {
    Send(guide, "rate");
}
void MyFlurry::GameStart() {
    Send(guide, "start");
}
void MyFlurry::UpgradeGuideEnter() {
    Send(guide, "upgrade_star0");
}
void MyFlurry::UpgradeGuideDone() {
    Send(guide, "upgrade_star1");
}
void MyFlurry::ChestReward() {
    Send(guide, "jewel_box");
}
void MyFlurry::MiniGameBubble() {
    Send(guide, "mini_game02");
}
void MyFlurry::MiniGameReaction() {
    Send(guide, "mini_game01");
}
void MyFlurry::FirstEnter(int city, int level) {
    Send(mission, "first_enter", Level(city, level));
}
void MyFlurry::FirstWin(int city, int level) {
    Send(mission, "first_win", Level(city, level));
}
void MyFlurry::TotalWin(int city, int level) {
    Send(mission, "total_win", Level(city, level));
}
void MyFlurry::TotalLose(int city, int level) {
    Send(mission, "total_lose", Level(city, level));
}
void MyFlurry::MiniAds() {
    // The desktop layer drops events with this title.
    Send(ad, "mini_ads");
}
void MyFlurry::BigAds() {
    Send(ad, "big_ads");
}
void MyFlurry::Equipment() {
    Send(UI, "1-Equipment");
}
void MyFlurry::LevelClick() {
    Send(UI, "2-LevelClick");
}
void MyFlurry::LevelEnGarde() {
    Send(UI, "3-LevelEnGarde");
}
void MyFlurry::Initiative_upgrade() {
    Send(UI, "4-initiative_upgrade");
}
