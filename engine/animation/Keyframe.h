#pragma once

namespace engine {

// One key of an AnimationCurve: a value at a time with the slopes arriving (in) and
// leaving (out). An infinite slope makes the curve hold its value up to the next key.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

} // namespace engine
