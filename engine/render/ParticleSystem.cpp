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
std::uint32_t nextSeed() {
    static std::uint32_t s = 0x2545F491u;
    s = s * 1664525u + 1013904223u;
    return s | 1u;
}
// [r,g,b] (with the given alpha) or [r,g,b,a].
glm::vec4 readColor(const SceneData& data, const std::string& key, glm::vec4 def, float alpha) {
    auto f = data.getFloats(key);
    if (f.size() == 3) return {f[0], f[1], f[2], alpha};
    if (f.size() >= 4) return {f[0], f[1], f[2], f[3]};
    return def;
}
} // namespace

float ParticleSystem::random01() {
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::awake() {
    rng_.seed(nextSeed());
    if (playOnAwake) play();
}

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
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
        } else {
            // Within a cone around forward.
            float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.f, 180.f)));
            float z = 1.f - random01() * (1.f - cosMax);
            float a = random01() * glm::two_pi<float>();
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = rot * glm::vec3(r * std::cos(a), r * std::sin(a), z);
        }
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
            float inside = dt - (emitTime_ - duration);
            emitCarry_ += rate * std::max(inside, 0.f);
            emitting_ = false;
        } else {
            emitCarry_ += rate * dt;
        }
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
    }
    const glm::vec3 g(0.f, -gravity, 0.f);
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

void ParticleSystem::configure(const SceneData& data) {
    const std::string where = "ParticleSystem";
    std::string k = data.getString("kind", kind == Kind::Burst ? "burst" : "sparks");
    if (k == "burst")
        kind = Kind::Burst;
    else if (k == "sparks")
        kind = Kind::Sparks;
    else
        Log::error(where + ": unknown \"kind\" '" + k + "' (burst, sparks)");
    if (kind == Kind::Sparks && !data.has("gravity")) gravity = 6.f;
    std::string b = data.getString("blend", blend == Blend::Additive ? "additive" : "alpha");
    if (b == "additive")
        blend = Blend::Additive;
    else if (b == "alpha")
        blend = Blend::Alpha;
    else
        Log::error(where + ": unknown \"blend\" '" + b + "' (additive, alpha)");
    count = std::max(0, data.getInt("count", data.getInt("burstCount", count)));
    speed = data.getFloat("speed", speed);
    speedVariation = std::clamp(data.getFloat("speedVariation", speedVariation), 0.f, 1.f);
    lifetime = std::max(1e-3f, data.getFloat("lifetime", lifetime));
    lifetimeVariation = std::clamp(data.getFloat("lifetimeVariation", lifetimeVariation), 0.f, 0.999f);
    size = data.getFloat("size", size);
    endSize = data.getFloat("endSize", data.has("size") ? size * 0.3f : endSize);
    color = readColor(data, "color", color, 1.f);
    endColor = readColor(data, "endColor", glm::vec4(glm::vec3(color), 0.f), 0.f);
    gravity = data.getFloat("gravity", gravity);
    spreadAngle = data.getFloat("spreadAngle", spreadAngle);
    drag = std::max(0.f, data.getFloat("drag", drag));
    rate = std::max(0.f, data.getFloat("rate", rate));
    duration = std::max(0.f, data.getFloat("duration", duration));
    loop = data.getBool("loop", loop);
    playOnAwake = data.getBool("playOnAwake", playOnAwake);
    if (data.has("texture")) {
        std::string name = data.getString("texture");
        texture = Resources::current().load<Texture>(name);
        if (!texture) Log::error(where + ": texture '" + name + "' not found");
    }
}

} // namespace engine
