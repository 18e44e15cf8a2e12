/*
 * Passes a component's requests on to its object and that object's world, which owns the routines
 * and keeps the live state up to date. Most calls do nothing without an object; transform()
 * requires one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->world().refreshLive(this);
}

std::uint64_t Component::startRoutine(Routine routine) {
    // The 0 returned here means no routine, and stopRoutine() ignores it, so callers may store and
    // stop the result unchecked.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::warning("a routine cannot start on an inactive or destroyed object" +
                     (gameObject_ ? " (" + gameObject_->name() + ")" : std::string()));
        return 0;
    }
    return gameObject_->world().routines().start(this, std::move(routine));
}

void Component::stopRoutine(std::uint64_t id) {
    if (gameObject_ && id) gameObject_->world().routines().stop(id);
}

void Component::stopAllRoutines() {
    if (gameObject_) gameObject_->world().routines().stopAll(this);
}

} // namespace engine
