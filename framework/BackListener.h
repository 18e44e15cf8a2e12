#pragma once

#include "engine/core/Component.h"
#include "framework/Void_NoneHandler.h"

#include <vector>

// The device back key. Screens push a handler when they open something the back key
// should close and pop it when they close it themselves; each scene sets a base handler
// for its main screen. On a back-key press the top handler is popped and run, or the base
// handler when nothing is pushed.
//
// The state is static and outlives scene changes; the component (one is enough) keeps
// itself alive across scene loads and reads the key. Should several exist, a press is
// still handled once.
class BackListener : public engine::Component {
public:
    using Method = Void_NoneHandler::Handler;

    void awake() override;
    void update() override;

    static void PushBackMethod(Method method);
    // Pops the top handler without running it; nothing when the stack is empty.
    static void RemoveTopMethod();
    // Sets the base handler (an empty one means none) and discards every pushed handler.
    static void ChangeBaseBack(Method method);
    // What a back-key press does (also used by the component).
    static void HandleBack();

    static inline std::vector<Method> backStack;
    static inline Method baseBack;

private:
    static inline long long lastHandledFrame_ = -1;
};
