#pragma once

#include "framework/PoolBase.h"
#include "framework/Singleton.h"

#include <map>
#include <memory>
#include <string>

// The registry of object pools by name, emptied on every scene change. bubblePool is the
// bubble game's pool, kept here for direct access by that game.
class PoolManager : public Singleton<PoolManager> {
public:
    // Adds the pool under its poolName; a second pool under a taken name is refused
    // (logged) and false is returned.
    bool RegisterPool(std::shared_ptr<PoolBase> pool);
    std::shared_ptr<PoolBase> GetPool(const std::string& poolName) const;
    // The pool as its concrete type; nullptr when absent or of another type.
    template <class P> std::shared_ptr<P> GetPool(const std::string& poolName) const {
        return std::dynamic_pointer_cast<P>(GetPool(poolName));
    }
    void RemovePool(const std::string& poolName);
    void ClearPool();

    std::map<std::string, std::shared_ptr<PoolBase>> poolDic;
    std::shared_ptr<PoolBase> bubblePool;

private:
    friend class Singleton<PoolManager>;
    PoolManager() = default;
};
