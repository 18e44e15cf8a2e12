#include "framework/FrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/BackListener.h"
#include "framework/CountChange.h"
#include "framework/MyTimer.h"

void registerFrameworkComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<MyTimer>("MyTimer");
    registry.add<BackListener>("BackListener");
    registry.add<CountChange>("CountChange");
}
