#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in a scene (objects and components). Each carries a
// liveness token so that references to it read as empty once it has been destroyed.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    friend class World;
    void markDestroyed() { destroyed_ = true; }

private:
    std::shared_ptr<bool> alive_;
    bool destroyed_ = false;
};

// A reference to an object or component that reads as empty (nullptr) once the target
// has been destroyed. Nothing dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U> Ref(const Ref<U>& other) { reset(other.get()); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        alive_ = target ? static_cast<const Object*>(target)->aliveToken() : nullptr;
    }

    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
