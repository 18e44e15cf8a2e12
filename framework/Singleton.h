#pragma once

// Base of the game's plain-object singletons. The instance is made with T's default
// constructor on first use and lives for the rest of the process.
//
//   class PoolManager : public Singleton<PoolManager> { ... };
//   PoolManager::Instance().GetPool("Bubble");
template <class T> class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};
