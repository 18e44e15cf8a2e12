#pragma once

#include <string>

// What every object pool shares, whatever its member type: its registry name.
// BasePool<T> is the pool itself; PoolManager keeps pools by this base.
class PoolBase {
public:
    PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase() = default;

    std::string poolName;
};
