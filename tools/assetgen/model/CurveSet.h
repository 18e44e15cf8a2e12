// The eleven speed curves of the fencer states, designed together with the clips so that
// the distance a state moves the fencer equals the distance its feet travel in the clip.
//
// A state moves the fencer by curve(t) * moveSpeed * dt while its clip plays at speed
// (1 + extraSpeed); moveSpeed is (1 + extraSpeed) * scale, so over a clip of length L the
// fencer travels L * (integral of the curve over the normalized times played) * scale,
// whatever the speed factor. Curve values are therefore metres per second at speed 1.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HermiteCurve.h"

namespace assetgen {

class CurveSet {
public:
    CurveSet();

    // Names in the order the curve component lists them.
    static const std::vector<std::string>& names();
    const HermiteCurve& get(const std::string& name) const;

    // Step lengths and clip lengths the footwork curves are built for.
    static constexpr float kMoveSmallLength = 1.0f; // seconds, two small advances per loop
    static constexpr float kMoveSmallStep = 0.22f;  // metres per small advance
    static constexpr float kMoveBackRatio = 1.3f;   // backward small step plays 1.3x faster
    static constexpr float kMoveBigLength = 0.5f;   // seconds per big step
    static constexpr float kMoveBigStep = 0.32f;    // metres per big step

private:
    std::map<std::string, HermiteCurve> curves_;
};

} // namespace assetgen
