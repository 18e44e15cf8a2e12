#pragma once

#include "engine/core/Component.h"

// Combines the static scenery under its object into batches when it is created.
class CombineObjAtCreation : public engine::Component {
public:
    void awake() override;
};
