#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "framework/PoolBase.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A pool of scene components of type T made from one object template. Idle members wait
// in poolList (oldest first); members handed out are in usedList until returned.
//
// A member gets InitiatePoolObject once, when it is made, and ResetPoolObjectState each
// time it is handed out again; activating it is the caller's business.
//
// Make pools with BasePool<T>::Create<MyPool>(...): it constructs the pool and then runs
// InitiatePoolName and InitiatePoolTemplate, in that order.
//
// Members destroyed behind the pool's back (a scene change) read as empty and are dropped.
template <class T> class BasePool : public PoolBase {
    static_assert(std::is_base_of_v<engine::Component, T>, "pool members are scene components");

public:
    template <class P, class... Args> static std::shared_ptr<P> Create(Args&&... args) {
        static_assert(std::is_base_of_v<BasePool<T>, P>);
        auto pool = std::make_shared<P>(std::forward<Args>(args)...);
        pool->Initiate();
        return pool;
    }

    // Sets poolName and poolTemplate (InitiatePoolName, then InitiatePoolTemplate).
    void Initiate() {
        InitiatePoolName();
        InitiatePoolTemplate();
    }

    // An idle member (reset) or a new one (initiated), recorded as in use; nullptr when a
    // new member is needed and cannot be made.
    T* CreatePoolObject() {
        T* member = nullptr;
        while (!poolList.empty() && !member) {
            member = poolList.front().get();
            poolList.erase(poolList.begin());
        }
        if (member) {
            ResetPoolObjectState(member);
        } else {
            member = CreatANewT();
            if (!member) return nullptr;
            InitiatePoolObject(member);
        }
        usedList.emplace_back(member);
        return member;
    }

    // Takes a member back: out of usedList, onto the end of poolList, then RemoveAT.
    // A member that is not in use (returned twice, or never handed out) is refused.
    void RemovePoolObject(T* target) {
        if (!target) return;
        auto it = std::find_if(usedList.begin(), usedList.end(),
                               [target](const engine::Ref<T>& r) { return r.get() == target; });
        if (it == usedList.end()) {
            engine::Log::warning("pool '" + poolName + "': '" + target->gameObject().name() +
                                 "' is not in use and cannot be returned");
            return;
        }
        usedList.erase(it);
        poolList.emplace_back(target);
        RemoveAT(target);
    }

    std::size_t IdleCount() const { return liveCount(poolList); }
    std::size_t UsedCount() const { return liveCount(usedList); }

    std::shared_ptr<const engine::Template> poolTemplate;
    std::vector<engine::Ref<T>> poolList;
    std::vector<engine::Ref<T>> usedList;

protected:
    virtual void InitiatePoolName() = 0;
    virtual void InitiatePoolTemplate() = 0;
    virtual void InitiatePoolObject(T* /*target*/) {}
    virtual void ResetPoolObjectState(T* /*target*/) {}
    // A new member: the template instantiated into the scene, and its T component.
    virtual T* CreatANewT() {
        if (!poolTemplate) {
            engine::Log::error("pool '" + poolName + "' has no template to make members from");
            return nullptr;
        }
        engine::GameObject* object = poolTemplate->instantiate();
        if (!object) {
            engine::Log::error("pool '" + poolName + "': template " + poolTemplate->source() +
                               " could not be instantiated");
            return nullptr;
        }
        T* member = object->getComponent<T>();
        if (!member) {
            engine::Log::error("pool '" + poolName + "': template " + poolTemplate->source() +
                               " has no component of the pooled type");
            object->world().destroy(object);
        }
        return member;
    }
    // Called when a member comes back; the default deactivates its object.
    virtual void RemoveAT(T* target) { target->gameObject().setActive(false); }

private:
    static std::size_t liveCount(const std::vector<engine::Ref<T>>& list) {
        return static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [](const engine::Ref<T>& r) { return r.get() != nullptr; }));
    }
};
