#include "framework/BackListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

void BackListener::awake() {
    gameObject().world().dontDestroyOnLoad(&gameObject());
    // A new game starts counting frames again: a press in its frame N is not the
    // press an earlier game handled in its own frame N.
    lastHandledFrame_ = -1;
}

void BackListener::update() {
    if (!engine::Input::current().getKeyDown(engine::kBackKey)) return;
    const long long frame = engine::Time::frameCount();
    if (frame == lastHandledFrame_) return;
    lastHandledFrame_ = frame;
    HandleBack();
}

void BackListener::PushBackMethod(Method method) {
    if (method) backStack.push_back(std::move(method));
}

void BackListener::RemoveTopMethod() {
    if (!backStack.empty()) backStack.pop_back();
}

void BackListener::ChangeBaseBack(Method method) {
    baseBack = std::move(method);
    backStack.clear();
}

void BackListener::HandleBack() {
    if (!backStack.empty()) {
        Method top = std::move(backStack.back());
        backStack.pop_back();
        top();
        return;
    }
    if (baseBack) {
        Method base = baseBack; // the handler may replace the base handler
        base();
    }
}
