/*
 * Owns the scene objects and drives their components from creation to destruction. A component is
 * registered, woken, turned live while enabled on an active object, queued for its start, and from
 * then on called by the frame loops. destroy only queues; flushDestroyed runs the hooks and frees
 * the memory. Two counters keep the loops current: generation_ says that component slots changed,
 * liveEpoch_ that a component turned live or idle or started. Code that changes one of these
 * states must raise the matching counter, or the loops walk outdated lists.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <functional>

namespace engine {

namespace {
World* g_current = nullptr;

// Visits parents before their children, an order destroyNow reverses when it frees a subtree.
void forSubtree(GameObject& g, const std::function<void(GameObject&)>& fn) {
    fn(g);
    // Copy: the callback may re-parent children.
    auto children = g.transform().children();
    for (Transform* c : children)
        forSubtree(c->gameObject(), fn);
}
} // namespace

World::World() {
    g_current = this;
}

World::~World() {
    destroyAll();
    // A world made later may have taken over as the current one, and then the pointer is left
    // alone.
    if (g_current == this) g_current = nullptr;
}

World* World::current() {
    return g_current;
}

GameObject* World::createObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    owned_.emplace(raw, std::move(obj));
    // The active scene's id is given whatever scene the parent belongs to. unloadScene looks at
    // roots only, so a child goes when its root does.
    raw->sceneId_ = activeScene_;
    if (parent) {
        // The object was never put in roots_, so the root update inside setParent finds nothing to
        // remove. Its local values are kept.
        raw->transform_.setParent(parent, false);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void World::registerComponent(Component* c) {
    // Compared at the start of a phase only, so a component added during a phase is not in the
    // list being walked.
    ++generation_;
    c->worldIndex_ = components_.size();
    components_.push_back(c);
}

void World::awakeComponent(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Inside a batch the wake-up waits for endBatch, which tests then whether the object is
    // active.
    if (batchDepth_ > 0) {
        batchAwake_.emplace_back(c);
        return;
    }
    // Set before the hook runs, so that a call leading back here does not wake the component
    // twice.
    c->awoken_ = true;
    c->awake();
    refreshLive(c);
}

// Brings live_ in line with the states it depends on and calls a hook only when the result
// changed, so repeated calls do nothing.
void World::refreshLive(Component* c) {
    bool live = c->enabled_ && c->awoken_ && !c->destroyed_ && c->gameObject_->activeInHierarchy();
    if (live == c->live_) return;
    c->live_ = live;
    ++liveEpoch_;
    if (live) {
        c->onEnable();
        // A component starts once in its life: re-enabling a started one queues nothing, and
        // startQueued_ keeps an off and on before the start from queueing it twice.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
    } else {
        c->onDisable();
    }
}

void World::onActiveChanged(GameObject& object, bool nowActive) {
    // Copy: hooks may add components. Objects with few components (nearly all) copy onto
    // the stack, so that activating and deactivating pooled objects allocates nothing.
    constexpr std::size_t kInline = 16;
    std::array<Component*, kInline> inlineComps{};
    std::vector<Component*> heapComps;
    const std::size_t count = object.components_.size();
    Component** comps = inlineComps.data();
    if (count > kInline) {
        heapComps.resize(count);
        comps = heapComps.data();
    }
    for (std::size_t i = 0; i < count; ++i)
        comps[i] = object.components_[i].get();
    // The copied pointers hold only while no hook runs flushDestroyed, directly or through
    // unloadScene; destroy by itself just queues.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = comps[i];
        if (c->destroyed_) continue;
        if (nowActive) {
            // A component that endBatch passed over because its object was inactive is woken here,
            // on the first activation.
            if (!c->awoken_)
                awakeComponent(c);
            else
                refreshLive(c);
        } else {
            // Routines stop even for a component that was not live, and before its onDisable.
            // Reactivating the object does not resume them here.
            routines_.stopAll(c);
            refreshLive(c);
        }
    }
}

void World::setRoot(GameObject& object, bool isRoot) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (isRoot && it == roots_.end()) roots_.push_back(&object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void World::beginBatch() {
    ++batchDepth_;
}

void World::endBatch() {
    // Only the outermost call goes on: after two beginBatch calls, the first endBatch takes the
    // depth from 2 to 1 and returns. A call without a batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Moved out first, so that a batch opened by one of the hooks below fills and drains a list of
    // its own.
    auto pending = std::move(batchAwake_);
    batchAwake_.clear();
    // All creation hooks first, so components may find each other, then the enable hooks.
    std::vector<Component*> woken;
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c || c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        c->awoken_ = true;
        c->awake();
        woken.push_back(c);
    }
    for (Component* c : woken)
        if (!c->destroyed_) refreshLive(c);
}

void World::destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    // The whole subtree is marked at once, so that searches and root lists pass it over while it
    // waits for the flush. Only the top object is queued, as its children go with it.
    forSubtree(*object, [](GameObject& g) { g.pendingDestroy_ = true; });
    destroyQueue_.emplace_back(object);
}

// The component is not marked here, so a second call queues it again; flushDestroyed skips the
// repeat.
void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    destroyComponentQueue_.emplace_back(component);
}

bool World::isPendingDestroy(const GameObject* object) const {
    return object && object->pendingDestroy_;
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree is moved, from its root down, because unloadScene picks roots by their scene
    // id.
    GameObject& root = object->transform_.root()->gameObject();
    forSubtree(root, [](GameObject& g) { g.sceneId_ = kPersistentScene; });
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (GameObject* r : roots_) {
            if (r->pendingDestroy_ || !r->activeInHierarchy() || r->name() != rootName) continue;
            // Transform::find also returns inactive objects, so the result is tested here. A miss
            // goes on to the next root of the same name.
            if (Transform* t = r->transform().find(rest))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    // A plain name is searched depth first, and an inactive object hides everything below it.
    std::function<GameObject*(GameObject&)> search = [&](GameObject& g) -> GameObject* {
        if (!g.activeInHierarchy() || g.pendingDestroy_) return nullptr;
        if (g.name() == nameOrPath) return &g;
        for (Transform* c : g.transform().children())
            if (GameObject* f = search(c->gameObject())) return f;
        return nullptr;
    };
    for (GameObject* r : roots_)
        if (GameObject* f = search(*r)) return f;
    return nullptr;
}

std::vector<GameObject*> World::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        forSubtree(*r, [&](GameObject& g) {
            if (g.activeInHierarchy() && !g.pendingDestroy_ && g.tag() == tag) out.push_back(&g);
        });
    return out;
}

std::vector<GameObject*> World::roots(int sceneId) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r->sceneId_ == sceneId && !r->pendingDestroy_) out.push_back(r);
    return out;
}

std::vector<GameObject*> World::allRoots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (!r->pendingDestroy_) out.push_back(r);
    return out;
}

int World::beginScene(const std::string& name) {
    // Objects made from here on carry the new id; those of the earlier scene stay until
    // unloadScene is called for it.
    activeScene_ = nextScene_++;
    activeSceneName_ = name;
    return activeScene_;
}

void World::unloadScene(int sceneId) {
    for (GameObject* r : roots(sceneId))
        destroy(r);
    // Frees the scene at once, along with anything else already queued.
    flushDestroyed();
}

void World::runStarts() {
    // Goes on until the queue stays empty, so a component enabled by another's start hook gets its
    // own start in the same call.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the tests below, so that refreshLive can queue an idle component
            // again later.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_) continue;
            if (!c->live_) continue; // queued again when it becomes enabled
            c->started_ = true;
            // The hook lists take started components only, so a start outdates them just as a
            // change of live_ does.
            ++liveEpoch_;
            c->start();
        }
    }
}

// The per-frame loops visit, in the order they were added, the components that existed when
// the phase began and whose hook is not known to be empty; those added during a phase wait
// for their first-frame hook. Each phase keeps the indices of the components it may call and
// works them out again after a component is added or destroyed or a hook is found empty; of
// those it walks the ones live and started, worked out again whenever a component turns
// live or idle or starts. A hook that wakes a later component of the list (activating its
// object) works them out at once, so that it is still called in this phase.
void World::refreshLiveIndices(HookList& list) const {
    list.live.clear();
    // An index can lie past the end once compactComponents has shortened components_, until the
    // list is rebuilt.
    const std::size_t count = components_.size();
    for (std::uint32_t i : list.indices)
        if (i < count)
            if (const Component* c = components_[i]; c && c->live_ && c->started_) list.live.push_back(i);
    list.liveEpoch = liveEpoch_;
}

template <std::uint8_t Hook, class Call> void World::runHook(HookList& list, Call call) {
    // A new generation means slots were added, emptied or moved, or an empty hook was found, and
    // both lists are rebuilt. A new epoch alone needs only the live one.
    if (list.generation != generation_) {
        list.indices.clear();
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (const Component* c = components_[i]; c && !(c->emptyHooks_ & Hook))
                list.indices.push_back(static_cast<std::uint32_t>(i));
        list.generation = generation_;
        refreshLiveIndices(list);
    } else if (list.liveEpoch != liveEpoch_) {
        refreshLiveIndices(list);
    }
    bool foundEmpty = false;
    std::size_t k = 0;
    while (k < list.live.size()) {
        const std::uint32_t index = list.live[k++];
        // Read again each time: a hook may destroy components (their slots turn null).
        if (index >= components_.size()) break;
        Component* c = components_[index];
        if (c && c->live_ && c->started_ && !(c->emptyHooks_ & Hook)) {
            call(*c);
            // The bit was clear just before the call, so finding it set means that this call
            // showed the hook to be empty.
            foundEmpty = foundEmpty || (c->emptyHooks_ & Hook);
        }
        if (list.liveEpoch != liveEpoch_) {
            refreshLiveIndices(list);
            // Resumes by slot index, not by place in the list. If live was 2, 5, 9 and the hook of
            // 5 makes 7 live, the list becomes 2, 5, 7, 9 and k becomes 2, so 7 is next. Had it
            // made 3 live, 3 would be passed over until the next run.
            k = static_cast<std::size_t>(std::upper_bound(list.live.begin(), list.live.end(), index) -
                                         list.live.begin());
        }
    }
    // generation_ is above 0 once a component is registered, so 0 forces a rebuild that leaves out
    // the empty hooks.
    if (foundEmpty) list.generation = 0;
}

void World::fixedUpdateAll() {
    runHook<Component::kFixedUpdateHook>(hookLists_[0], [](Component& c) { c.fixedUpdate(); });
}

void World::updateAll() {
    runHook<Component::kUpdateHook>(hookLists_[1], [](Component& c) { c.update(); });
}

void World::lateUpdateAll() {
    runHook<Component::kLateUpdateHook>(hookLists_[2], [](Component& c) { c.lateUpdate(); });
}

void World::guiAll() {
    runHook<Component::kGUIHook>(hookLists_[3], [](Component& c) { c.onGUI(); });
}

void World::broadcastApplicationPause(bool paused) {
    // Components added by a hook lie past n and are not told. Disabled ones are, since only
    // awoken_ and destroyed_ count.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->onApplicationPause(paused);
}

void World::broadcastApplicationQuit() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->destroyed_) c->onApplicationQuit();
}

namespace {
template <class Fn> void sendTrigger(GameObject& target, Fn fn) {
    if (!target.activeInHierarchy() || target.isDestroyed()) return;
    // Held as references and tested again just before each call, because a handler may disable or
    // remove components still to come.
    std::vector<Ref<Component>> comps;
    for (auto& c : target.components())
        comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*c);
}
} // namespace

void World::sendTriggerEnter(GameObject& t, Collider& o) {
    sendTrigger(t, [&](Component& c) { c.onTriggerEnter(o); });
}
void World::sendTriggerStay(GameObject& t, Collider& o) {
    sendTrigger(t, [&](Component& c) { c.onTriggerStay(o); });
}
void World::sendTriggerExit(GameObject& t, Collider& o) {
    sendTrigger(t, [&](Component& c) { c.onTriggerExit(o); });
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    routines_.stopAll(c);
    if (c->live_) {
        // Cleared directly because destroyed_ is not set yet, and refreshLive could still count
        // the component as live.
        c->live_ = false;
        ++liveEpoch_;
        c->onDisable();
    }
    // A component that was never woken gets no destroy hook.
    if (c->awoken_) c->onDestroy();
    routines_.stopAll(c); // routines the destroy hook may have started
    c->destroyed_ = true;
    ++generation_;
    // The slot is emptied, not erased, so that the indices held by a running phase keep their
    // meaning; compactComponents closes the gaps later.
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c)
        components_[c->worldIndex_] = nullptr;
    componentsDirty_ = true;
}

void World::destroyNow(GameObject* object) {
    // Hooks for the whole subtree first, then the objects go.
    std::vector<GameObject*> subtree;
    forSubtree(*object, [&](GameObject& g) { subtree.push_back(&g); });
    for (GameObject* g : subtree) {
        g->pendingDestroy_ = true;
        for (auto& c : g->components_)
            destroyComponentNow(c.get());
    }
    // Unlinked by hand, because setParent would work out new local values and report a parent
    // change for an object about to go.
    if (Transform* p = object->transform_.parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object->transform_), sib.end());
        object->transform_.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        (*it)->markDestroyed();
        (*it)->components_.clear();
        (*it)->transform_.children_.clear();
        // owned_ holds the owning pointer, so this frees the object, children before their
        // parents.
        owned_.erase(*it);
    }
}

void World::flushDestroyed() {
    // Destroy hooks may queue more objects or components, so the loop runs until both queues are
    // empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            destroyComponentNow(c);
            auto& list = c->gameObject_->components_;
            // Dropping the owning pointer frees the component; c must not be used after this.
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) destroyNow(g);
    }
    compactComponents();
}

void World::compactComponents() {
    if (!componentsDirty_) return;
    // Slots A, null, B, C become A, B, C, so the worldIndex_ of B goes from 2 to 1 and that of C
    // from 3 to 2.
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->worldIndex_ = i;
    componentsDirty_ = false;
    ++generation_; // the hook lists hold indices
}

void World::destroyAll() {
    // allRoots leaves out roots already waiting for destruction; the flush below frees those too.
    for (GameObject* r : allRoots())
        destroy(r);
    flushDestroyed();
    routines_.clear();
    startQueue_.clear();
}

} // namespace engine
