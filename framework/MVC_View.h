#pragma once

#include "engine/core/Component.h"

#include <string>

// Base of a screen's view, a component added to the controller's object when the screen
// registers. InitiateName sets _name to the screen's name; the registry calls it before
// the view is attached.
class MVC_View : public engine::Component {
public:
    virtual void InitiateName() = 0;

    std::string _name;
};
