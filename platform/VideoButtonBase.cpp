/*
 * Connects presses and clicks on a button to the rewarded video and brings the video's end back to
 * the button as OnZentuAdsSuccess. A subclass calls Listen from start, before UpdateButtonState,
 * because Listen looks up the collider that UpdateButtonState switches. The success and ready
 * callbacks are single slots on Platform shared by the buttons, so the latest one set replaces the
 * one before.
 */
#include "platform/VideoButtonBase.h"

#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"

bool VideoButtonBase::CanPlay() const {
    return Platform::IsZentuAdsReady();
}

void VideoButtonBase::ChangeBtnSprite(bool isPressed) {
    look.Apply(isPressed);
}

void VideoButtonBase::OnVideoBtnPressed(engine::GameObject&, bool isPressed) {
    if (CanPlay()) ChangeBtnSprite(isPressed);
}

void VideoButtonBase::OnVideoBtnClicked(engine::GameObject&) {
    if (!CanPlay()) return;
    // The callback may run after the button has gone with its scene; the Ref then yields null and
    // the reward is dropped.
    engine::Ref<VideoButtonBase> self(this);
    Platform::OnZentuAdsSuccessCallBack = [self] {
        if (VideoButtonBase* button = self.get()) button->OnZentuAdsSuccess();
    };
    Platform::PlayZentuAds();
}

void VideoButtonBase::Listen() {
    btnCollider.reset(gameObject().getComponent<engine::UIBoxCollider>());
    engine::Ref<VideoButtonBase> self(this);
    auto& listener = engine::UIEventListener::get(gameObject());
    listener.onPress.push_back([self](engine::GameObject& button, bool pressed) {
        if (VideoButtonBase* b = self.get()) b->OnVideoBtnPressed(button, pressed);
    });
    listener.onClick.push_back([self](engine::GameObject& button) {
        if (VideoButtonBase* b = self.get()) b->OnVideoBtnClicked(button);
    });
}

void VideoButtonBase::UpdateButtonState(bool isReady) {
    if (engine::UIBoxCollider* collider = btnCollider.get()) collider->setEnabled(isReady);
    ChangeBtnSprite(!isReady);
}

void VideoButtonBase::ListenForReady() {
    engine::Ref<VideoButtonBase> self(this);
    Platform::OnZentuAdsReadyCallBack = [self] {
        if (VideoButtonBase* b = self.get()) b->UpdateButtonState(true);
    };
}

void VideoButtonBase::StopListeningForReady() {
    Platform::OnZentuAdsReadyCallBack = nullptr;
}
