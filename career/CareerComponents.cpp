#include "career/CareerComponents.h"

#include "career/PlayBoutButton.h"

#include "engine/core/ComponentRegistry.h"

void registerCareerComponents() {
    engine::ComponentRegistry::instance().add<PlayBoutButton>("PlayBoutButton");
}
