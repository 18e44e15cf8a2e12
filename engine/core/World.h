#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class Component;

// Every scene object of the run, grouped by the scene that created it. Objects marked to
// survive scene changes belong to the persistent scene. Destruction is deferred to the
// end of the frame.
class World {
public:
    static constexpr int kPersistentScene = -1;

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World* current();

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    bool isPendingDestroy(const GameObject* object) const;
    void dontDestroyOnLoad(GameObject* object);

    // An active object by name (anywhere) or by path from a root ("UI Root/Panel/Label").
    GameObject* find(std::string_view nameOrPath) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    std::vector<GameObject*> roots(int sceneId) const;
    std::vector<GameObject*> allRoots() const;
    // Active and enabled components of a type, in creation order. The components of each
    // type asked for are remembered until a component is added or destroyed.
    template <class T> T* findObjectOfType() const {
        for (const auto& [c, t] : ofType<T>())
            if (c->isActiveAndEnabled()) return static_cast<T*>(t);
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& [c, t] : ofType<T>())
            if (c->isActiveAndEnabled()) out.push_back(static_cast<T*>(t));
        return out;
    }
    std::size_t objectCount() const { return owned_.size(); }

    // Scenes.
    int activeScene() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    int beginScene(const std::string& name);
    void unloadScene(int sceneId);

    // Creating a tree of objects: components added inside a batch get their creation
    // hooks only when the outermost batch ends, after the whole tree exists.
    void beginBatch();
    void endBatch();

    RoutineScheduler& routines() { return routines_; }

    // Frame phases, called by the Engine.
    void runStarts();
    void fixedUpdateAll();
    void updateAll();
    void lateUpdateAll();
    void guiAll();
    void flushDestroyed();
    void broadcastApplicationPause(bool paused);
    void broadcastApplicationQuit();
    void sendTriggerEnter(GameObject& target, Collider& other);
    void sendTriggerStay(GameObject& target, Collider& other);
    void sendTriggerExit(GameObject& target, Collider& other);
    void destroyAll();

    // Changes whenever a component is added or destroyed or an object changes parent: what a
    // component caches from looking around the hierarchy holds while this stays the same.
    std::uint64_t structureVersion() const { return generation_ + reparentings_; }

    // Internal: component bookkeeping used by GameObject and Component.
    void registerComponent(Component* c);
    void awakeComponent(Component* c);
    void refreshLive(Component* c);
    void onActiveChanged(GameObject& object, bool nowActive);
    // Keeps the list of root objects in step with re-parenting.
    void setRoot(GameObject& object, bool isRoot);
    void noteReparenting() { ++reparentings_; }

private:
    // A component and itself as the type asked for (the two differ with several bases).
    using TypedList = std::vector<std::pair<Component*, void*>>;
    struct TypeCache {
        std::uint64_t generation = 0;
        TypedList items;
    };
    template <class T> const TypedList& ofType() const {
        TypeCache& cache = typeCaches_[std::type_index(typeid(T))];
        if (cache.generation != generation_) {
            cache.items.clear();
            for (Component* c : components_)
                if (c && !c->destroyed_)
                    if (T* t = dynamic_cast<T*>(c)) cache.items.emplace_back(c, static_cast<void*>(t));
            cache.generation = generation_;
        }
        return cache.items;
    }

    // The components one per-frame hook is called on, as indices into components_ in
    // creation order: those whose hook is not known to be empty (worked out again when a
    // component is added or destroyed), and of them the ones live and started (worked out
    // again when a component turns live or idle or starts), so that idle components, such
    // as those of hidden panels, are not visited each frame.
    struct HookList {
        std::uint64_t generation = 0;
        std::uint64_t liveEpoch = 0;
        std::vector<std::uint32_t> indices;
        std::vector<std::uint32_t> live;
    };
    template <std::uint8_t Hook, class Call> void runHook(HookList& list, Call call);
    void refreshLiveIndices(HookList& list) const;

    void destroyNow(GameObject* object);
    void destroyComponentNow(Component* c);
    void compactComponents();

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Ref<Component>> batchAwake_;
    mutable std::unordered_map<std::type_index, TypeCache> typeCaches_;
    std::array<HookList, 4> hookLists_; // fixed update, update, late update, GUI
    std::uint64_t generation_ = 1;      // bumped whenever a component is added or destroyed
    std::uint64_t liveEpoch_ = 1;       // bumped whenever a component turns live or idle or starts
    std::uint64_t reparentings_ = 0;
    int batchDepth_ = 0;
    bool componentsDirty_ = false;
    int activeScene_ = 0;
    int nextScene_ = 1;
    std::string activeSceneName_;
    RoutineScheduler routines_;
};

} // namespace engine
