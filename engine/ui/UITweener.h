#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Base of the tweens: animates a value between "from" and "to" over "duration" seconds
// after "delay". The factor runs from 0 (from) to 1 (to). Playing forward runs the factor
// from where it is to 1, reverse to 0; restarting puts it back at 0. In "once" style the
// finished callbacks run each time a play reaches its end and the tween then stops; "loop"
// starts over and "pingpong" turns around, neither ever finishes. Tweens advance in the
// per-frame update by the scaled frame time, or the unscaled one with ignoreTimeScale
// (menus used while the game is paused).
class UITweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };
    using Callback = std::function<void()>;
    using CallbackId = std::uint64_t;

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void start() override;
    void update() override;

    float duration = 1.f;
    float delay = 0.f;
    Style style = Style::Once;
    Method method = Method::Linear;
    bool ignoreTimeScale = false;

    float factor() const { return factor_; }
    bool isPlaying() const { return playing_; }
    // +1 while playing (or last played) forward, -1 in reverse.
    int direction() const { return direction_; }

    void playForward();
    void playReverse();
    void play(bool forward);
    // Back to the beginning (factor 0, the "from" value applied); stops playing.
    void resetToBeginning();
    // Jumps to a factor and applies the value.
    void setFactor(float factor);
    // Advances by a time step as the frame update does (used by the update).
    void advance(float seconds);

    CallbackId addOnFinished(Callback callback);
    void removeOnFinished(CallbackId id);
    // Replaces every finished callback by this one (none when empty).
    CallbackId setOnFinished(Callback callback);
    void clearOnFinished();
    std::size_t onFinishedCount() const { return finished_.size(); }

    // The tween whose finished callbacks are running, else nullptr.
    static UITweener* current();

protected:
    // The tween of type T on the object (added when missing), set to run once from the
    // object's current value to `target` over `duration` seconds, started now.
    template <class T, class V> static T& beginOn(GameObject& object, float duration, const V& target) {
        T* tw = object.getComponent<T>();
        if (!tw) tw = object.addComponent<T>();
        tw->from = tw->value();
        tw->to = target;
        tw->duration = duration;
        tw->delay = 0.f;
        tw->style = Style::Once;
        tw->resetToBeginning();
        tw->playForward();
        return *tw;
    }

    // Applies the value at an eased factor (0..1, possibly beyond for overshooting curves).
    virtual void onSample(float t, bool finished) = 0;
    // Eases the factor by the method and applies it.
    void sample(float factor, bool finished);

private:
    void finish();

    float factor_ = 0.f;
    int direction_ = 1;
    bool playing_ = false;
    bool autoPlay_ = false;
    float delayLeft_ = 0.f;
    struct Entry {
        CallbackId id;
        Callback fn;
    };
    std::vector<Entry> finished_;
    CallbackId nextId_ = 1;
};

} // namespace engine
