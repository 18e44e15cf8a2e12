#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The animation player on a model's root object ("Animation"): named clips, each with
// its AnimationState, played, cross-faded and blended by weight. Every frame, in the
// animation phase, the enabled states advance by the frame time times their speed, fades
// move their weights, the clip events crossed call their receivers on this object, and
// the weighted pose is written to the bones' local transforms.
//
// A stopped state has weight 0 and time 0, so a clip played or cross-faded in while it is
// not playing starts at time 0 (unless its time was set while it was stopped). A clip
// that is fading out still counts as playing until its weight reaches 0. A "once" clip
// stops at its end (or at 0 when playing backwards) and reads normalized time 0 after.
//
// Scene fields: "clip" (played on the first frame when "playAutomatically", default true).
class Animation : public Component {
public:
    using EventReceiver = std::function<void(const std::string& param)>;
    static constexpr float kDefaultFadeLength = 0.3f;

    Animation();
    ~Animation() override;

    std::string defaultClip;
    bool playAutomatically = true;

    void declareFields(SceneFields& f) override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Starts the clip at full weight and stops all others. A clip already playing goes on
    // from where it is.
    void play(const std::string& name);
    // Fades the clip in to weight 1 and every other playing clip out, over fadeLength.
    void crossFade(const std::string& name, float fadeLength = kDefaultFadeLength);
    // Fades one clip towards targetWeight over fadeLength, leaving the others alone.
    void blend(const std::string& name, float targetWeight = 1.f, float fadeLength = kDefaultFadeLength);
    void stop();
    void stop(const std::string& name);
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;

    // nullptr when the player has no clip of that name.
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return state(name); }

    // Adds a clip (replacing a clip of the same name).
    void addClip(std::shared_ptr<AnimationClip> clip);
    std::size_t clipCount() const { return states_.size(); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Receivers of clip events by function name; returns an id for removeEventReceiver.
    int addEventReceiver(const std::string& function, EventReceiver receiver);
    void removeEventReceiver(int id);

    // Writes the current blended pose to the bones now.
    void sample();
    // One frame of playback: times, fades, events, pose. Called by the AnimationSystem.
    void advance(float deltaTime);

    // Enabled players in the order they were enabled.
    static const std::vector<Animation*>& livePlayers();

private:
    struct Binding {
        std::vector<int> slots; // per clip track: bone slot, -1 when the bone is missing
        // Per clip track: the key segment each channel (translation, rotation, scale) was
        // last sampled in, where the next frame's time most likely falls again.
        std::vector<std::array<std::size_t, 3>> cursors;
        std::size_t poseStride = 0; // floats of one pose in the clip's pose cache
        // Per clip track: the channels it keys (ClipPoseCache::kTranslation | kRotation | kScale).
        std::vector<std::uint8_t> keyed;
    };
    struct Accum {
        glm::vec3 t{0.f};
        glm::quat r{0.f, 0.f, 0.f, 0.f};
        glm::vec3 s{0.f};
        float wt = 0.f, wr = 0.f, ws = 0.f;
    };
    struct Crossing {
        std::shared_ptr<AnimationClip> clip;
        std::size_t event;
        float at; // unwrapped time of the crossing, for ordering
        float order;
    };
    struct Receiver {
        int id;
        std::string function;
        EventReceiver call;
    };

    int indexOf(const std::string& name) const;
    AnimationState* stateOrWarn(const std::string& name);
    void bind();
    void applyPose();
    void accumulateKept(const Binding& b, const float* pose, float weight);
    void collectEvents(const AnimationState& s, float from, float to);
    void dispatchEvents();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Binding> bindings_;
    std::vector<Ref<GameObject>> bones_;
    std::vector<Accum> accum_;
    bool bound_ = false;
    std::vector<Crossing> crossings_;
    std::vector<Crossing> dispatching_;
    std::vector<Receiver> receivers_;
    int nextReceiverId_ = 1;
    std::set<std::string> warned_;
};

} // namespace engine
