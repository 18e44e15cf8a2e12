/*
 * Tracks the audio systems that are alive and gives each a backend and an id. The constructor
 * appends the system to a shared list and the destructor removes it, so when the newest one dies,
 * current() falls back to the one created before it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<AudioSystem*>& liveSystems() {
    static auto* s = new std::vector<AudioSystem*>(); // outlives every system
    return *s;
}
std::uint32_t nextId() {
    static std::uint32_t n = 0;
    return ++n;
}
// "AudioClips/Ready" becomes "Ready"; a name without a slash is kept whole, and an extension is
// not removed.
std::string stem(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
} // namespace

void registerAudioLoaders(Resources& resources) {
    resources.registerLoader<AudioClip>({".wav", ".ogg", ""},
                                        [](const std::filesystem::path& file, const std::string& name) {
                                            return AudioClip::loadFile(file, stem(name));
                                        });
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()), id_(nextId()) {
    liveSystems().push_back(this);
    registerAudioLoaders(Resources::current());
}

AudioSystem::~AudioSystem() {
    std::erase(liveSystems(), this);
}

AudioSystem* AudioSystem::current() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

std::unique_ptr<AudioSystem> AudioSystem::createSilent() {
    return std::make_unique<AudioSystem>(std::make_unique<SilentAudioBackend>());
}

std::unique_ptr<AudioSystem> AudioSystem::createDevice() {
    std::unique_ptr<AudioBackend> b = DeviceAudioBackend::open();
    // A null backend from a failed open() is fine here: the constructor puts a SilentAudioBackend
    // in its place, so backend() has an object to refer to.
    return std::make_unique<AudioSystem>(std::move(b));
}

} // namespace engine
