/*
 * Stands in for real clip playback with a map of per-clip records. Time never advances by itself:
 * it changes when a test or a state writes it, or when a cross-fade starts a stopped clip. Fades
 * are counted so that tests can tell a restarted clip from a continued one.
 */
#pragma once

#include "fencing/FencerAnimator.h"

#include <map>
#include <string>

// An animation player whose clips' times and playing flags the test sets by hand.
class FakeAnimator : public FencerAnimator {
public:
    struct Clip {
        bool playing = false;
        float time = 0.f;
        float speed = 1.f;
        int crossFades = 0;
        float lastFade = 0.f;
    };

    void CrossFade(const std::string& clip, float fadeLength) override;
    bool IsPlaying(const std::string& clip) const override { return Get(clip).playing; }
    float GetNormalizedTime(const std::string& clip) const override { return Get(clip).time; }
    void SetNormalizedTime(const std::string& clip, float t) override { clips[clip].time = t; }
    float GetSpeed(const std::string& clip) const override { return Get(clip).speed; }
    void SetSpeed(const std::string& clip, float s) override { clips[clip].speed = s; }

    // Sets a clip's time and playing flag.
    void At(const std::string& clip, float t, bool playing = true) {
        clips[clip].time = t;
        clips[clip].playing = playing;
    }

    std::map<std::string, Clip> clips;

private:
    // A clip nobody has touched reads as stopped, at time 0 and speed 1, and the lookup adds no
    // entry.
    Clip Get(const std::string& clip) const {
        auto it = clips.find(clip);
        return it == clips.end() ? Clip{} : it->second;
    }
};
