#pragma once

#include "engine/core/Component.h"
#include "fencing/BaseState.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FencerAnimator;

// The state machine every fencer runs: its registered states by name and the current
// one, stepped once per physics step.
class FSMController : public engine::Component {
public:
    FSMController();
    ~FSMController() override;

    std::unordered_map<std::string, std::unique_ptr<BaseState>> stateDic;
    BaseState* curState = nullptr;

    // The first state registered becomes the current one, without its entry action.
    void RegisterState(std::unique_ptr<BaseState> state);
    // Exit of the current state, then entry of the new one (also when it is the same).
    void ChangeState(BaseState* state);
    // By registered name; an unregistered name is ignored (the fencer stays). Returns
    // whether the state was changed.
    bool ChangeState(const std::string& name);
    BaseState* GetState(const std::string& name) const;
    template <class T> T* GetState(const std::string& name) const { return dynamic_cast<T*>(GetState(name)); }
    // The states in registration order.
    const std::vector<BaseState*>& States() const { return order_; }

    void fixedUpdate() override;
    void StateExcute();

    // The animation player the states use (the engine's player on the fencer model, or
    // one given by whoever builds the fencer).
    FencerAnimator* Animator() const { return animator_.get(); }
    void SetAnimator(std::unique_ptr<FencerAnimator> animator);

private:
    std::unique_ptr<FencerAnimator> animator_;
    std::vector<BaseState*> order_;
};
