/*
 * Shows a received amount with a currency icon and hides again on the continue button or the back
 * key. GetRewardPopUp finds or creates the object, RewardPanelShow fills and opens it, and
 * ClosePopUp hides it. The pop-up keeps at most one back handler of its own, tracked by
 * backPushed_ from opening to closing.
 */
#include "economy/RewardPopUp.h"

#include "economy/EconomyTools.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/ResourcesManager.h"

namespace {
constexpr const char* kScreen = "RewardPopUp";
}

// Only direct children of the parent are searched, so a pop-up nested deeper is not reused. With a
// null parent the search is skipped and a new one is instantiated.
RewardPopUp* RewardPopUp::GetRewardPopUp(engine::Transform* UIParent) {
    if (UIParent) {
        for (engine::Transform* child : UIParent->children())
            if (auto* popUp = child->gameObject().getComponent<RewardPopUp>()) return popUp;
    }
    auto tpl = ResourcesManager::LoadTemplate("RewardPopUp");
    engine::GameObject* object = tpl ? tpl->instantiate(UIParent) : nullptr;
    if (!object) {
        engine::Log::error("RewardPopUp: template 'RewardPopUp' cannot be instantiated");
        return nullptr;
    }
    object->setName("RewardPopUp");
    object->transform().setLocalPosition(glm::vec3(0.f));
    object->transform().setLocalScale(glm::vec3(1.f));
    EconomyTools::SetActiveWithChildren(object, false);
    auto* popUp = object->getComponent<RewardPopUp>();
    if (!popUp) engine::Log::error("RewardPopUp: template 'RewardPopUp' has no RewardPopUp");
    return popUp;
}

void RewardPopUp::awake() {
    // RewardPanelShow also calls this, since a pop-up created hidden may be shown before the
    // engine wakes it. The guard keeps the button listeners from being added twice.
    if (initiated_) return;
    initiated_ = true;
    const engine::Transform& root = transform();
    currencySprite = EconomyTools::Part<engine::UISprite>(root, "Currency_Sprite", kScreen);
    valueLabel = EconomyTools::Part<engine::UILabel>(root, "Value", kScreen);
    continueBtnBack = EconomyTools::Part<engine::UISprite>(root, "Continue_Button", kScreen);
    continueBtnFoward = EconomyTools::Part<engine::UISprite>(root, "Continue_Button/Sprite", kScreen);
    if (!continueBtnBack) return;
    // The listeners hold references that are checked on use, because they may run after the
    // component is gone.
    engine::Ref<RewardPopUp> self(this);
    engine::Ref<engine::UISprite> back(continueBtnBack), fore(continueBtnFoward);
    auto& listener = engine::UIEventListener::get(continueBtnBack->gameObject());
    listener.onPress.push_back([back, fore](engine::GameObject&, bool pressed) {
        EconomyTools::SetSprite(back.get(), pressed ? "Down_button2" : "Down_button1");
        EconomyTools::SetSprite(fore.get(), pressed ? "continue2" : "continue");
    });
    listener.onClick.push_back([self](engine::GameObject& button) {
        if (auto* p = self.get()) p->ClosePopUp(&button);
    });
}

void RewardPopUp::RewardPanelShow(bool isCash, int value) {
    awake();
    // Shown again while open (two credits in a row): one back handler is enough.
    if (!backPushed_) {
        engine::Ref<RewardPopUp> self(this);
        BackListener::PushBackMethod([self] {
            if (auto* p = self.get()) p->ClosePopUp(nullptr);
        });
        backPushed_ = true;
    }
    // The object is switched on before the sprite and the text are set, and a new value replaces
    // the one shown if the pop-up is already open.
    EconomyTools::SetActiveWithChildren(&gameObject(), true);
    EconomyTools::SetSprite(currencySprite, isCash ? "cashBig" : "Gem_Big");
    if (valueLabel) valueLabel->setText(std::to_string(value));
}

void RewardPopUp::ClosePopUp(engine::GameObject* button) {
    EconomyTools::SetActiveWithChildren(&gameObject(), false);
    // The back handler passes null, so only a button click takes the handler off the stack here.
    // Testing backPushed_ as well keeps a second click from removing a handler that belongs to
    // another screen.
    if (button && backPushed_) BackListener::RemoveTopMethod();
    backPushed_ = false;
}
