#pragma once

#include <string>

// Base of a screen's model (plain object). InitiateName sets _name to the screen's name;
// the registry calls it right after constructing the model.
class MVC_Model {
public:
    MVC_Model() = default;
    MVC_Model(const MVC_Model&) = delete;
    MVC_Model& operator=(const MVC_Model&) = delete;
    virtual ~MVC_Model() = default;

    virtual void InitiateName() = 0;

    std::string _name;
};
