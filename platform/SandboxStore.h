#pragma once

#include "engine/core/Object.h"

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

private:
    void Close();
    void Answer(bool bought);

    std::string pending_;
    engine::Ref<engine::GameObject> panel_;
};
