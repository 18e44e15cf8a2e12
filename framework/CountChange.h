#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UILabel.h"

// Counts a label's number up to a new value over one, two or three seconds (by how far
// it has to go). The label is the one on the same object.
class CountChange : public engine::Component {
public:
    void awake() override;
    void update() override;

    // Starts counting from current to target. The label is first written on the next frame.
    void SetTargetValue(int current, int target);
    int CurrentValue() const { return currentValue; }

    int currentValue = 0;
    int targetValue = 0;
    bool isValueChange = false;
    engine::Ref<engine::UILabel> target;
    float increment = 0.f; // units per second

private:
    void show();
};
