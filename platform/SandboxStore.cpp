/*
 * Plays the store's part for one purchase at a time. Ask records the product, instantiates the
 * dialog and binds its buttons and the back key; Confirm and Cancel both lead to Answer, which
 * resets the store's state and then reports to the Platform bridge. A newer request, a scene
 * change or a dialog that cannot be shown ends the open purchase through the same path, as a
 * cancel.
 */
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
#include "engine/ui/UISystem.h"

namespace {
// Indexes 0 to 5 are diamonds, 6 to 11 gold, and later ones gold with a suit: index 12 gives suit
// 2, index 13 suit 3. An identifier outside the table is shown as it is.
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
    // The sprite is checked again at each press, while the store is held as a plain pointer, so
    // the store has to outlive the panel.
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
    // The number ties the handler to this dialog: one left over from dialog 3 finds asked_ at 4
    // and does nothing.
    const int asked = ++asked_;
    if (backKey.push) {
        backKey.push([alive = std::weak_ptr<SandboxStore*>(self_), asked] {
            const auto self = alive.lock();
            if (!self || (*self)->asked_ != asked || !(*self)->backPushed_) return;
            (*self)->backPushed_ = false; // the stack gave it up to run it
            (*self)->Cancel();
        });
        backPushed_ = true;
    }
    FocusCancel(*panel);
}

void SandboxStore::FocusCancel(engine::GameObject& panel) const {
    // The keyboard starts on CANCEL, the answer that charges nothing; the frame shows with
    // the first navigation key, as everywhere.
    engine::UISystem* ui = engine::UISystem::current();
    engine::Transform* cancel = panel.transform().find("Cancel_Button");
    if (!ui || !cancel) return;
    // Read before setFocus, so that a frame the player already sees stays visible.
    const bool shown = ui->navigator().visible();
    ui->navigator().setFocus(&cancel->gameObject());
    if (!shown) ui->navigator().hide();
}

void SandboxStore::Confirm() {
    Answer(true);
}

void SandboxStore::Cancel() {
    Answer(false);
}

void SandboxStore::SceneChanged() {
    // Emptied first, so that Close, reached through Answer, has no panel to destroy.
    panel_.reset();
    // The new scene starts its own back-key stack: the handler went with the old one.
    backPushed_ = false;
    if (!pending_.empty()) Answer(false);
}

void SandboxStore::Close() {
    if (engine::GameObject* panel = panel_.get()) panel->world().destroy(panel);
    panel_.reset();
    // pop takes off whatever is on top, so it runs only while this dialog's handler counts as
    // pushed; on the back-key path the flag is already false.
    if (backPushed_ && backKey.pop) backKey.pop();
    backPushed_ = false;
}

void SandboxStore::Answer(bool bought) {
    const std::string sku = pending_;
    // Cleared before the bridge is told, so that a listener asking for the next product during the
    // call finds the store idle and its request is not wiped.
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
