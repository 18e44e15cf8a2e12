#pragma once

#include "platform/VideoButtonBase.h"

#include <functional>

// Revives the player after a lost bout for a watched rewarded video. Gone where the
// build offers no rewarded videos; unavailable while no video is ready.
class ReviveVideo_Button : public VideoButtonBase {
public:
    // The fight view's revive, wired by the bout's side while a fight scene is loaded.
    static inline std::function<void()> RevivePlayer;

    void start() override;
    void onDestroy() override;
    void OnZentuAdsSuccess() override;
};
