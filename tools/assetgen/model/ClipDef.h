// One authored animation clip: its key poses, playback mode, sound events and, for the
// clips whose state moves the fencer, the speed curve that carries it.
#pragma once

#include <string>
#include <vector>

#include "HermiteCurve.h"
#include "PoseTrack.h"

namespace assetgen {

struct ClipEvent {
    float time = 0;       // seconds
    std::string function; // receiver on the fencer controller
};

struct ClipDef {
    std::string name;
    float length = 1;     // seconds at speed 1
    std::string wrapMode; // "loop", "once" or "clamp"
    std::vector<ClipEvent> events;
    PoseTrack track;                     // key times are normalized (0..1)
    const HermiteCurve* curve = nullptr; // the state's speed curve, if it moves the fencer
    float direction = 1;                 // +1 the state moves the fencer forward, -1 backward
    bool feetInWorld = false; // ankle targets are piste positions relative to where the clip starts
    float scoreFrom = -1;     // normalized scoring window (reach report), -1 when none
    float scoreTo = -1;

    // Distance the state has moved the fencer by normalized time t (forward positive).
    float travel(float t) const;
};

} // namespace assetgen
