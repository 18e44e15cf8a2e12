#include "CurveSet.h"

#include <stdexcept>

#include "ClipTiming.h"

namespace assetgen {

namespace {
// Peak of a flat-keyed bell of normalized width `width` that covers `metres` in a clip of `length` seconds.
float peakFor(float metres, float length, float width) {
    return 2.0f * metres / (length * width);
}
} // namespace

const std::vector<std::string>& CurveSet::names() {
    static const std::vector<std::string> list = {
        "MoveSmall",      "MoveBig",     "AttackSmall",  "AttackBig",       "BeAttacked",    "Retreat",
        "Block_Reactive", "AttackTwice", "BrokenAttack", "AttackTwiceSlow", "Evade_Reactive"};
    return list;
}

CurveSet::CurveSet() {
    using W = HermiteCurve::Wrap;
    {
        // Small step: advances over [0, 0.4] and [0.6, 1] of the loop. The backward step plays the
        // clip in reverse at 1.3x speed and samples the curve at negative times, so the negative
        // branch is the forward one shifted down by whole loops and scaled by 1.3.
        HermiteCurve c;
        const float p = peakFor(kMoveSmallStep, kMoveSmallLength, 0.4f);
        for (int loop = -3; loop <= 0; ++loop) {
            const float base = static_cast<float>(loop);
            const float peak = loop < 0 ? p * kMoveBackRatio : p;
            c.bell(base, base + 0.4f, peak).bell(base + 0.6f, base + 1.0f, peak);
        }
        c.preWrap = W::Loop;
        c.postWrap = W::Loop;
        curves_["MoveSmall"] = c;
    }
    {
        // Big step: one bell over the loop, symmetric so that the backward step (which samples
        // the curve at 1 - phase) matches its feet as well.
        HermiteCurve c;
        c.bell(0.0f, 1.0f, peakFor(kMoveBigStep, kMoveBigLength, 1.0f));
        c.preWrap = W::Loop;
        c.postWrap = W::Loop;
        curves_["MoveBig"] = c;
    }
    // Attacks, jumps and the evasion: bells at the clip's travel phases, zero elsewhere and
    // clamped outside 0..1.
    for (const ClipTiming::Travel& t : ClipTiming::travels()) {
        HermiteCurve& c = curves_[t.curve];
        c.bell(t.from, t.to, peakFor(t.metres, t.clipLength, t.to - t.from));
    }
    for (const std::string& n : names()) {
        HermiteCurve& c = curves_[n];
        if (c.keys.front().time > 0.0f) c.keys.insert(c.keys.begin(), CurveKey{0, 0, 0, 0});
        if (c.keys.back().time < 1.0f) c.zeroAt(1.0f);
    }
}

const HermiteCurve& CurveSet::get(const std::string& name) const {
    const auto it = curves_.find(name);
    if (it == curves_.end()) throw std::out_of_range("unknown curve: " + name);
    return it->second;
}

} // namespace assetgen
