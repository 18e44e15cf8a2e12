/*
 * Keeps a fencer's states by name and runs the current one each physics step. The map owns the
 * states; curState and the ordered list merely point into it.
 */
#include "fencing/FSMController.h"

#include "engine/core/Log.h"
#include "fencing/FencerAnimator.h"

FSMController::FSMController() = default;
FSMController::~FSMController() = default;

void FSMController::RegisterState(std::unique_ptr<BaseState> state) {
    if (!state) return;
    if (stateDic.count(state->stateName)) {
        engine::Log::warning("fencer state '" + state->stateName +
                             "' is registered twice; the second is ignored");
        return;
    }
    // Both raw pointers must be taken before the move below empties `state`.
    if (stateDic.empty()) curState = state.get();
    order_.push_back(state.get());
    stateDic.emplace(state->stateName, std::move(state));
}

void FSMController::ChangeState(BaseState* state) {
    if (!state) return;
    // Exit runs while curState is still the old state, and entry after it has become the new one.
    if (curState) curState->ExitState();
    curState = state;
    curState->EnterState();
}

bool FSMController::ChangeState(const std::string& name) {
    BaseState* s = GetState(name);
    if (!s) return false;
    ChangeState(s);
    return true;
}

BaseState* FSMController::GetState(const std::string& name) const {
    auto it = stateDic.find(name);
    return it == stateDic.end() ? nullptr : it->second.get();
}

void FSMController::fixedUpdate() {
    StateExcute();
}

void FSMController::StateExcute() {
    if (curState) curState->ExcuteState();
}

// Replacing an animator destroys the old one, so states built with its pointer must not run
// afterwards.
void FSMController::SetAnimator(std::unique_ptr<FencerAnimator> animator) {
    animator_ = std::move(animator);
}
