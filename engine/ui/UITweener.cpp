/*
 * Drives a factor between 0 and 1 over time and hands its eased form to the subclass through
 * onSample. The frame update calls advance, which first uses up the delay, then moves the factor
 * and lets the style decide what happens at the ends. Only the once style reaches finish, which
 * stops the tween and runs the callbacks. The stored factor is always the raw one; easing is
 * applied in sample alone.
 */
#include "engine/ui/UITweener.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
UITweener* g_current = nullptr;
} // namespace

void UITweener::declareFields(SceneFields& f) {
    f.add("duration", duration, 1.f);
    f.add("delay", delay, 0.f);
    f.add("style", style, Style::Once,
          {{"once", Style::Once}, {"loop", Style::Loop}, {"pingpong", Style::PingPong}});
    f.add("method", method, Method::Linear,
          {{"linear", Method::Linear},
           {"easeIn", Method::EaseIn},
           {"easeOut", Method::EaseOut},
           {"easeInOut", Method::EaseInOut}});
    f.add("ignoreTimeScale", ignoreTimeScale, false);
    f.add("autoPlay", autoPlay_, false);
}

void UITweener::configure(const SceneData&) {
    // Covers values read from the scene; a duration of zero is allowed and handled in advance.
    duration = std::max(0.f, duration);
    delay = std::max(0.f, delay);
}

void UITweener::start() {
    if (autoPlay_) {
        // Applies the starting value at once, so it already shows while a delay runs.
        resetToBeginning();
        playForward();
    }
}

void UITweener::update() {
    if (!playing_) return;
    advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UITweener::playForward() {
    play(true);
}
void UITweener::playReverse() {
    play(false);
}

void UITweener::play(bool forward) {
    direction_ = forward ? 1 : -1;
    playing_ = true;
    delayLeft_ = delay;
    // With a delay the value stays untouched until the delay has run out.
    if (delayLeft_ <= 0.f) sample(factor_, false);
}

void UITweener::resetToBeginning() {
    playing_ = false;
    factor_ = 0.f;
    delayLeft_ = 0.f;
    sample(0.f, false);
}

void UITweener::setFactor(float f) {
    factor_ = std::clamp(f, 0.f, 1.f);
    sample(factor_, false);
}

void UITweener::advance(float seconds) {
    if (!playing_ || seconds < 0.f) return;
    if (delayLeft_ > 0.f) {
        // A step that ends inside the delay only shortens it. With 0.5 s left, a step of 0.6 s
        // passes the delay and leaves 0.1 s for the animation.
        if (seconds < delayLeft_) {
            delayLeft_ -= seconds;
            return;
        }
        seconds -= delayLeft_;
        delayLeft_ = 0.f;
    }
    // A step of 0.5 s in a duration of 2 s moves the factor by 0.25. A zero duration takes a huge
    // step instead of dividing by zero, so a once tween ends at its first advance.
    float step = duration > 0.f ? seconds / duration : 1e9f;
    float f = factor_ + step * static_cast<float>(direction_);
    switch (style) {
    case Style::Once:
        if ((direction_ > 0 && f >= 1.f) || (direction_ < 0 && f <= 0.f)) {
            factor_ = direction_ > 0 ? 1.f : 0.f;
            // The end value is applied before finish, so callbacks see the tween in its final
            // state.
            sample(factor_, true);
            finish();
            return;
        }
        factor_ = std::clamp(f, 0.f, 1.f);
        break;
    case Style::Loop:
        // With zero duration the wrapped remainder of the huge step would mean nothing, so the
        // factor is held at the end it plays towards.
        if (duration <= 0.f)
            f = direction_ > 0 ? 1.f : 0.f;
        else
            f -= std::floor(f);
        factor_ = f;
        break;
    case Style::PingPong:
        if (duration <= 0.f) {
            f = direction_ > 0 ? 1.f : 0.f;
        } else {
            // Reflect at the ends as often as the step crosses them.
            while (f > 1.f || f < 0.f) {
                if (f > 1.f) f = 2.f - f;
                if (f < 0.f) f = -f;
                direction_ = -direction_;
            }
        }
        factor_ = f;
        break;
    }
    sample(factor_, false);
}

void UITweener::finish() {
    // Cleared before the callbacks, so one that plays this tween again leaves it playing.
    playing_ = false;
    // Callbacks may add, remove or replace callbacks and play again; a callback removed
    // by an earlier one does not run, one added now runs at the next finish.
    std::vector<CallbackId> ids;
    ids.reserve(finished_.size());
    for (auto& e : finished_)
        ids.push_back(e.id);
    UITweener* previous = g_current;
    g_current = this;
    for (CallbackId id : ids) {
        auto it =
            std::find_if(finished_.begin(), finished_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == finished_.end()) continue;
        // Runs a copy, since the callback may erase its own entry while it is executing.
        Callback fn = it->fn;
        if (fn) fn();
    }
    // Restores the outer tween when a callback caused another tween to finish.
    g_current = previous;
}

UITweener::CallbackId UITweener::addOnFinished(Callback callback) {
    CallbackId id = nextId_++;
    finished_.push_back(Entry{id, std::move(callback)});
    return id;
}

void UITweener::removeOnFinished(CallbackId id) {
    std::erase_if(finished_, [id](const Entry& e) { return e.id == id; });
}

UITweener::CallbackId UITweener::setOnFinished(Callback callback) {
    finished_.clear();
    // Ids count up from 1, so 0 never names a callback.
    if (!callback) return 0;
    return addOnFinished(std::move(callback));
}

void UITweener::clearOnFinished() {
    finished_.clear();
}

UITweener* UITweener::current() {
    return g_current;
}

void UITweener::sample(float f, bool finished) {
    float t = f;
    switch (method) {
    case Method::Linear:
        break;
    case Method::EaseIn:
        // Slow start: a factor of 0.5 gives about 0.29.
        t = 1.f - std::sin(0.5f * 3.14159265f * (1.f - f));
        break;
    case Method::EaseOut:
        // Slow end: a factor of 0.5 gives about 0.71.
        t = std::sin(0.5f * 3.14159265f * f);
        break;
    case Method::EaseInOut:
        // Slow at both ends: 0.25 gives about 0.09, while 0.5 stays 0.5.
        t = f - std::sin(2.f * 3.14159265f * f) / (2.f * 3.14159265f);
        break;
    }
    onSample(t, finished);
}

} // namespace engine
