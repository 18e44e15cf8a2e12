#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

// Base of the scene components of which one instance serves the whole game
// (GameManager, AudioManager). The first one created registers itself; a later one
// removes itself (the component only; its object stays). Instance() reads nullptr until
// one exists and again after it has been destroyed.
//
// A derived class that overrides awake() calls MonoSingleton<T>::awake() first and does
// nothing more when IsInstance() is false.
template <class T> class MonoSingleton : public engine::Component {
public:
    static T* Instance() { return instance_.get(); }

    bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

    void awake() override {
        T* self = static_cast<T*>(this);
        if (T* existing = instance_.get(); existing && existing != self) {
            engine::Log::warning("a second " + typeName() + " on '" + gameObject().name() +
                                 "' removes itself; the one on '" + existing->gameObject().name() +
                                 "' stays in charge");
            setEnabled(false); // no further hooks until it is gone at the end of the frame
            gameObject().world().destroy(this);
            return;
        }
        instance_.reset(self);
    }

private:
    static std::string typeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

    static inline engine::Ref<T> instance_;
};
