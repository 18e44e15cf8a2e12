#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

// A short effect of many small glowing particles ("ParticleSystem"), simulated on the
// CPU every frame with the scaled frame time, also headless, so isPlaying() tells a test
// what a player would see. Particles live in world space once emitted.
//
// Kinds: "burst" (particles fly out in all directions and fade) and "sparks" (fast
// streaks thrown along the object's forward axis within `spreadAngle`, pulled down by
// gravity). Scene fields: "kind", "count" (particles per burst), "speed", "speedVariation"
// (0..1), "lifetime" (seconds), "lifetimeVariation" (0..1), "size", "endSize", "color",
// "endColor" ([r,g,b,a]), "gravity" (units/s^2 downwards), "spreadAngle" (degrees),
// "drag", "rate" (extra particles per second while playing, 0 = bursts only),
// "duration" (seconds of emission at that rate), "loop", "playOnAwake", "blend"
// ("additive" | "alpha"), "texture" (resource name; a soft dot by default).
class ParticleSystem : public Component {
public:
    enum class Kind { Burst, Sparks };
    enum class Blend { Additive, Alpha };

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    Kind kind = Kind::Burst;
    Blend blend = Blend::Additive;
    int count = 30;
    float speed = 2.f;
    float speedVariation = 0.5f;
    float lifetime = 0.6f;
    float lifetimeVariation = 0.3f;
    float size = 0.08f;
    float endSize = 0.f;
    glm::vec4 color{1.f, 0.9f, 0.5f, 1.f};
    glm::vec4 endColor{1.f, 0.4f, 0.1f, 0.f};
    float gravity = 0.f;
    float spreadAngle = 30.f;
    float drag = 0.f;
    float rate = 0.f;
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    std::shared_ptr<Texture> texture;

    // Starts the effect: one burst of `count` particles now, then `rate` per second for
    // `duration` (for ever when looping).
    void play();
    // Stops emitting; with clear, the living particles vanish too.
    void stop(bool clear = false);
    // Removes the living particles.
    void clear();
    // Emits n particles now.
    void emit(int n);
    // True from play() until emission has ended and the last particle has died.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (called from update with the frame time).
    void simulate(float dt);

    // Interpolated colour and size of a particle at its age.
    glm::vec4 colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;

    // The default soft round dot.
    static std::shared_ptr<Texture> defaultTexture();

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;
    void update() override;
    void onDisable() override;

private:
    float random01();
    static constexpr std::size_t kMaxParticles = 4096;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0.f;
    float emitCarry_ = 0.f;
    std::minstd_rand rng_{0x5eed1234u};
};

} // namespace engine
