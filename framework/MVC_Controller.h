#pragma once

#include "engine/core/Component.h"

#include <string>

// Base of a screen's controller component. At creation it names itself (InitiateName)
// and registers its screen (UseMVC): RegisterController<C>(its object), RegisterModel<M>()
// and RegisterView<V>(its object), in that order, with MVC_MainController.
//
// Derived controllers that override awake() or start() call the base version first.
class MVC_Controller : public engine::Component {
public:
    void awake() override {
        InitiateName();
        UseMVC();
    }
    void start() override {}

    virtual void UseMVC() = 0;
    virtual void InitiateName() = 0;

    std::string _name;
};
