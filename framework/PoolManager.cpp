/*
 * Keeps pools under unique names with shared ownership, so dropping an entry frees the pool only
 * when nobody else holds it.
 */
#include "framework/PoolManager.h"

#include "engine/core/Log.h"

bool PoolManager::RegisterPool(std::shared_ptr<PoolBase> pool) {
    if (!pool) {
        engine::Log::error("PoolManager: cannot register an empty pool");
        return false;
    }
    if (poolDic.count(pool->poolName)) {
        engine::Log::error("PoolManager: a pool is already registered under '" + pool->poolName +
                           "'; keeping the first one");
        return false;
    }
    // The key is copied from poolName before the pointer is moved into the map, since emplace
    // takes both by reference.
    poolDic.emplace(pool->poolName, std::move(pool));
    return true;
}

std::shared_ptr<PoolBase> PoolManager::GetPool(const std::string& poolName) const {
    auto it = poolDic.find(poolName);
    return it == poolDic.end() ? nullptr : it->second;
}

void PoolManager::RemovePool(const std::string& poolName) {
    poolDic.erase(poolName);
}

void PoolManager::ClearPool() {
    poolDic.clear();
    // This pointer is a separate owner; left set, it would keep its pool alive after the map is
    // emptied.
    bubblePool.reset();
}
