/*
 * Simulates short-lived particles on the CPU. play() arms timed emission and fires a burst through
 * emit(); update() then drives simulate(), which turns the rate into whole particles, moves the
 * living ones and drops the expired. Colour and size are not stored per particle: colorAt() and
 * sizeAt() derive them from age over lifetime, which works because emit() keeps lifetimes above
 * zero. configure() has to follow declareFields(), since it limits the values read there and
 * builds the end colour from them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// One sequence shared by all systems, so each awake() takes the next seed and effects differ from
// one another, yet repeat from run to run when they wake in the same order. The final OR keeps a
// seed from being zero.
std::uint32_t nextSeed() {
    static std::uint32_t s = 0x2545F491u;
    s = s * 1664525u + 1013904223u;
    return s | 1u;
}
} // namespace

float ParticleSystem::random01() {
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::awake() {
    rng_.seed(nextSeed());
    if (playOnAwake) play();
}

// Restarts the emission clock but leaves living particles alone, so repeated calls overlap bursts.
// With a rate of 0 only the burst happens, and isPlaying() then lasts as long as its particles.
void ParticleSystem::play() {
    emitting_ = rate > 0.f;
    emitTime_ = 0.f;
    emitCarry_ = 0.f;
    emit(count);
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    particles_.clear();
}

// Stops quietly at kMaxParticles: with 4090 alive, emit(30) adds 6. Position and rotation are read
// once, so the whole batch leaves from one point.
void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    const glm::vec3 origin = transform().position();
    const glm::quat rot = transform().rotation();
    for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
        glm::vec3 dir;
        if (kind == Kind::Burst) {
            // Uniform on the sphere.
            float z = random01() * 2.f - 1.f;
            float a = random01() * glm::two_pi<float>();
            // Equal steps in z cover equal areas of a sphere, so a uniform z does not crowd the
            // poles. z = 0.6 gives r = 0.8; the max keeps rounding from passing a negative to
            // sqrt.
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
        } else {
            // Within a cone around forward.
            float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.f, 180.f)));
            // z runs from 1 on the axis down to cosMax at the rim, so spreadAngle is measured from
            // the axis: 30 degrees gives z between 0.866 and 1.
            float z = 1.f - random01() * (1.f - cosMax);
            float a = random01() * glm::two_pi<float>();
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = rot * glm::vec3(r * std::cos(a), r * std::sin(a), z);
        }
        // Variation only lowers the value: speed 2 with variation 0.5 gives 1 to 2, and lifetime
        // 0.6 with 0.3 gives 0.42 to 0.6.
        float v = speed * (1.f - speedVariation * random01());
        float life = std::max(1e-3f, lifetime * (1.f - lifetimeVariation * random01()));
        particles_.push_back(Particle{origin, dir * v, 0.f, life});
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.f) return;
    if (emitting_) {
        emitTime_ += dt;
        if (!loop && emitTime_ >= duration) {
            // Counts only the part of this step before the end: duration 1 and a 0.1 step reaching
            // 1.05 leave 0.05, which at rate 100 is 5 particles.
            float inside = dt - (emitTime_ - duration);
            emitCarry_ += rate * std::max(inside, 0.f);
            emitting_ = false;
        } else {
            emitCarry_ += rate * dt;
        }
        // The fraction is carried over so low rates still emit: 20 per second at 0.02 s adds 0.4 a
        // step, giving 0, 0, then 1 particle with 0.2 kept.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
    }
    const glm::vec3 g(0.f, -gravity, 0.f);
    // Exponential damping makes two half steps slow a particle as much as one full step, so drag
    // does not depend on the frame rate.
    const float damp = drag > 0.f ? std::exp(-drag * dt) : 1.f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * damp;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::onDisable() {
    emitting_ = false;
    particles_.clear();
}

glm::vec4 ParticleSystem::colorAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return glm::mix(color, endColor, t);
}

float ParticleSystem::sizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return std::max(0.f, size + (endSize - size) * t);
}

std::shared_ptr<Texture> ParticleSystem::defaultTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int n = 32;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.f - d, 0.f, 1.f);
                // Smoothstep flattens the falloff at the centre and the rim, so the dot shows no
                // hard edge.
                a = a * a * (3.f - 2.f * a);
                std::size_t i = static_cast<std::size_t>((y * n + x) * 4);
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
            }
        auto t = std::make_shared<Texture>("ParticleDot", n, n, std::move(px));
        t->wrap = Texture::Wrap::Clamp;
        return t;
    }();
    return tex;
}

void ParticleSystem::declareFields(SceneFields& f) {
    f.add("kind", kind, Kind::Burst, {{"burst", Kind::Burst}, {"sparks", Kind::Sparks}});
    f.add("blend", blend, Blend::Additive, {{"additive", Blend::Additive}, {"alpha", Blend::Alpha}});
    int burstCount = 30; // the older name of "count"
    f.add("burstCount", burstCount, 30);
    // burstCount serves as the default here, so it is read first and an explicit count wins.
    f.add("count", count, burstCount);
    f.add("speed", speed, 2.f);
    f.add("speedVariation", speedVariation, 0.5f);
    f.add("lifetime", lifetime, 0.6f);
    f.add("lifetimeVariation", lifetimeVariation, 0.3f);
    f.add("size", size, 0.08f);
    // Needs size to be read already: a given size of 0.1 makes the default 0.03.
    f.add("endSize", endSize, f.given("size") ? size * 0.3f : 0.f);
    f.addColor("color", color, glm::vec4(1.f, 0.9f, 0.5f, 1.f));
    // By default the colour fades out; [r, g, b] ends transparent.
    f.declare("endColor", SceneFields::Kind::Color);
    f.add("gravity", gravity, kind == Kind::Sparks ? 6.f : 0.f);
    f.add("spreadAngle", spreadAngle, 30.f);
    f.add("drag", drag, 0.f);
    f.add("rate", rate, 0.f);
    f.add("duration", duration, 1.f);
    f.add("loop", loop, false);
    f.add("playOnAwake", playOnAwake, false);
    f.declare("texture", SceneFields::Kind::String);
}

void ParticleSystem::configure(const SceneData& data) {
    count = std::max(0, count);
    speedVariation = std::clamp(speedVariation, 0.f, 1.f);
    lifetime = std::max(1e-3f, lifetime);
    lifetimeVariation = std::clamp(lifetimeVariation, 0.f, 0.999f);
    // Fades to transparent in the start colour unless endColor has exactly three or four numbers.
    endColor = glm::vec4(glm::vec3(color), 0.f);
    auto e = data.getFloats("endColor");
    if (e.size() == 3) endColor = glm::vec4(e[0], e[1], e[2], 0.f);
    if (e.size() == 4) endColor = glm::vec4(e[0], e[1], e[2], e[3]);
    drag = std::max(0.f, drag);
    rate = std::max(0.f, rate);
    duration = std::max(0.f, duration);
    if (data.has("texture")) {
        std::string name = data.getString("texture");
        texture = Resources::current().load<Texture>(name);
        if (!texture) Log::error("ParticleSystem: texture '" + name + "' not found");
    }
}

} // namespace engine
