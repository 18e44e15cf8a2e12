#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

// A test store for the desktop (--store sandbox): a purchase asks on screen whether to
// buy, then answers the bridge as a real store would, with the sale or a cancel. Nothing
// is charged.
class SandboxStore {
public:
    static constexpr const char* kPanelName = "SandboxStore_Panel";

    // Shows the confirmation for the product; a purchase already asked about is
    // cancelled first (one at a time, as stores do).
    void Ask(const std::string& skuId);
    // The player's answer (also the buttons' actions).
    void Confirm();
    void Cancel();
    // The panel went with its scene: the open purchase is cancelled.
    void SceneChanged();
    const std::string& Pending() const { return pending_; }

    // The game's back-key stack, which the dialog uses while it is open so that the back
    // key cancels it and leaves the screen beneath alone: push a handler, take the top one
    // off. Set by the game's framework (this layer builds on the engine only).
    struct BackKey {
        std::function<void(std::function<void()>)> push;
        std::function<void()> pop;
    };
    static inline BackKey backKey;

private:
    void Close();
    void Answer(bool bought);
    void FocusCancel(engine::GameObject& panel) const;

    std::string pending_;
    engine::Ref<engine::GameObject> panel_;
    // Whether the open dialog's back-key handler is on the stack.
    bool backPushed_ = false;
    // Which dialog a back-key handler belongs to, and whether this store still exists when
    // it runs (a handler can outlive both on the stack).
    int asked_ = 0;
    std::shared_ptr<SandboxStore*> self_ = std::make_shared<SandboxStore*>(this);
};
