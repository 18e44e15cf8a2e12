/*
 * Registers the framework's component types by name and connects the sandbox store to the back
 * key.
 */
#include "framework/FrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/CombineObjAtCreation.h"
#include "framework/CountChange.h"
#include "framework/DebugCatcher.h"
#include "framework/FirstSceneController.h"
#include "framework/GameManager.h"
#include "framework/LoadingSceneController.h"
#include "framework/MyTimer.h"
#include "platform/Platform.h"
#include "platform/SandboxStore.h"

// The registered strings are independent of the class names, so renaming a class does not change
// the name it is found under. The two functions given to the store are static and work on
// BackListener's static stack, so they can be used before any BackListener component exists.
void registerFrameworkComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<MyTimer>("MyTimer");
    registry.add<BackListener>("BackListener");
    registry.add<CountChange>("CountChange");
    registry.add<AudioManager>("AudioManager");
    registry.add<GameManager>("GameManager");
    registry.add<FirstSceneController>("FirstSceneController");
    registry.add<LoadingSceneController>("LoadingSceneController");
    registry.add<DebugCatcher>("DebugCatcher");
    registry.add<CombineObjAtCreation>("CombineObjAtCreation");
    registry.add<Platform>("Platform");
    // The desktop's sandbox store asks in a dialog of its own: the back key cancels it first.
    SandboxStore::backKey = {BackListener::PushBackMethod, BackListener::RemoveTopMethod};
}
