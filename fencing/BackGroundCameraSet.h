#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

// Fits background elements to the screen's aspect ratio against the 5:3 design aspect.
// Scene data: "willStrech" (bool), "targetParents" (object names or paths).
class BackGroundCameraSet : public engine::Component {
public:
    bool willStrech = false;
    std::vector<engine::Transform*> targetParents;

    // (screen width / screen height) / 1.6666666.
    float ScaleChangeCalculate() const;
    void declareFields(engine::SceneFields& f) override;
    void awake() override;

private:
    std::vector<std::string> targetNames_;
};
