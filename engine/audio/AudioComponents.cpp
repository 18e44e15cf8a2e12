/*
 * Registers the audio component type; the current Resources must exist before this call for the
 * clip loader to be registered too.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

void registerAudioComponents() {
    ComponentRegistry::instance().add<AudioSource>("AudioSource");
    if (Resources::hasCurrent()) registerAudioLoaders(Resources::current());
}

} // namespace engine
