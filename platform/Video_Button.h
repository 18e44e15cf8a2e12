#pragma once

#include "platform/VideoButtonBase.h"

class GameMenuView;
class EquipmentView;
class ShopManager;

// 100 gold for a watched rewarded video, on the city map, the equipment scene and in the
// shop. Gone where the build offers no rewarded videos; unavailable while no video is
// ready or the chest or upgrade guidance runs.
class Video_Button : public VideoButtonBase {
public:
    static constexpr int kReward = 100;

    void start() override;
    void onDestroy() override;
    void OnZentuAdsSuccess() override;

    GameMenuView* gameMenuView = nullptr;
    EquipmentView* equipmentView = nullptr;
    engine::Ref<ShopManager> shop;

protected:
    bool CanPlay() const override;
};
