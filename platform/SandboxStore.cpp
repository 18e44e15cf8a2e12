#include "platform/SandboxStore.h"

#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace {
std::string ProductText(const std::string& skuId) {
    const int index = Platform::ProductIndex(skuId);
    if (index < 0) return skuId;
    const int amount = Platform::coinCount[static_cast<std::size_t>(index)];
    if (index < 6) return std::to_string(amount) + " diamonds";
    if (index < 12) return std::to_string(amount) + " gold";
    return std::to_string(amount) + " gold and suit " + std::to_string(index - 10);
}
} // namespace

void SandboxStore::Ask(const std::string& skuId) {
    if (!pending_.empty()) Answer(false);
    pending_ = skuId;
    engine::UIRoot* root = engine::UIRoot::current();
    auto tpl = root ? engine::Resources::current().loadTemplate(kPanelName) : nullptr;
    engine::GameObject* panel = tpl ? tpl->instantiate(&root->transform()) : nullptr;
    if (!panel) {
        // No screen to ask on: the store refuses, as a store without its dialog would.
        engine::Log::warning(std::string("sandbox store: cannot show ") + kPanelName + "; purchase of " +
                             skuId + " cancelled");
        Answer(false);
        return;
    }
    panel->setName(kPanelName);
    panel->transform().setLocalPosition(glm::vec3(0.f));
    panel->transform().setLocalScale(glm::vec3(1.f));
    panel->setActive(true);
    panel_.reset(panel);
    if (engine::Transform* product = panel->transform().find("Product_Label"))
        if (auto* label = product->gameObject().getComponent<engine::UILabel>())
            label->setText(ProductText(skuId) + "\n(" + skuId + ")");
    auto bind = [panel](const char* path, void (SandboxStore::*action)(), SandboxStore* store) {
        engine::Transform* button = panel->transform().find(path);
        if (!button) return;
        engine::Ref<engine::UISprite> look(button->gameObject().getComponent<engine::UISprite>());
        auto& listener = engine::UIEventListener::get(button->gameObject());
        listener.onPress.push_back([look](engine::GameObject&, bool pressed) {
            if (auto* sprite = look.get()) sprite->setSpriteName(pressed ? "Down_button2" : "Down_button1");
        });
        listener.onClick.push_back([store, action](engine::GameObject&) { (store->*action)(); });
    };
    bind("Buy_Button", &SandboxStore::Confirm, this);
    bind("Cancel_Button", &SandboxStore::Cancel, this);
}

void SandboxStore::Confirm() {
    Answer(true);
}

void SandboxStore::Cancel() {
    Answer(false);
}

void SandboxStore::SceneChanged() {
    panel_.reset();
    if (!pending_.empty()) Answer(false);
}

void SandboxStore::Close() {
    if (engine::GameObject* panel = panel_.get()) panel->world().destroy(panel);
    panel_.reset();
}

void SandboxStore::Answer(bool bought) {
    const std::string sku = pending_;
    pending_.clear();
    Close();
    if (sku.empty()) return;
    Platform* bridge = Platform::Instance();
    if (!bridge) {
        engine::Log::warning("sandbox store: no bridge to answer the purchase of " + sku);
        return;
    }
    if (bought)
        bridge->OnPurchaseSuccess(sku);
    else
        bridge->OnPurchaseCancelled(sku);
}
