#pragma once

#include "platform/VideoButtonLook.h"

#include "engine/core/Component.h"

namespace engine {
class UIBoxCollider;
}

// What the three rewarded-video buttons share: the pressed look while a video can be
// played, and a click that plays one and takes this button's reward when it has been
// watched to the end.
class VideoButtonBase : public engine::Component {
public:
    void ChangeBtnSprite(bool isPressed);
    void OnVideoBtnPressed(engine::GameObject& button, bool isPressed);
    void OnVideoBtnClicked(engine::GameObject& button);
    // The reward, once the native side reports the video watched.
    virtual void OnZentuAdsSuccess() = 0;

protected:
    // Whether this button may start a video now (a video is ready, and no guidance says no).
    virtual bool CanPlay() const;
    // Registers the press and click handlers on this object.
    void Listen();
    // Ready enables the collider and the normal look, not ready the unavailable look.
    void UpdateButtonState(bool isReady);
    // Keeps the ready state in step with the native side while this button lives.
    void ListenForReady();
    void StopListeningForReady();

    VideoButtonLook look;
    engine::Ref<engine::UIBoxCollider> btnCollider;
};
