// Posing costs of a bout: two fencers' skeletons posed from shared clips at the headless
// frame time, every bone's world position read after (as the hit boxes and the blade do).
#include "benchmarks/common/HeadlessEngineConfig.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBones = 26;
constexpr int kClips = 6;

std::string boneName(int b) {
    return "Bone" + std::to_string(b);
}

// A clip turning every bone (and moving the first) through keys at 30 per second.
std::shared_ptr<engine::AnimationClip> clip(int n, float length) {
    auto c =
        std::make_shared<engine::AnimationClip>("Clip" + std::to_string(n), length, engine::WrapMode::Loop);
    const int keys = static_cast<int>(length * 30.f) + 1;
    for (int b = 0; b < kBones; ++b) {
        engine::AnimationClip::Track t;
        t.path = boneName(b);
        for (int k = 0; k < keys; ++k) {
            const float at = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float angle = 0.3f * static_cast<float>(n + 1) * std::sin(at * 4.f + static_cast<float>(b));
            t.rotation.times.push_back(at);
            t.rotation.values.push_back(glm::angleAxis(angle, glm::normalize(glm::vec3(1.f, b % 3, 0.5f))));
            if (b == 0) {
                t.translation.times.push_back(at);
                t.translation.values.push_back(glm::vec3(0.1f * at, 1.f, 0.f));
            }
        }
        c->tracks.push_back(std::move(t));
    }
    return c;
}

// Two skeletons (each bone the child of one a few places up, as limbs branch) playing
// clips in turn with cross-fades, as two fencers do; one headless frame per iteration.
void BM_PosingTwoFencers(benchmark::State& state) {
    engine::Engine eng(headlessEngineConfig());
    engine::AnimationSystem system;
    eng.addSystem(&system);
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    for (int n = 0; n < kClips; ++n)
        clips.push_back(clip(n, 0.8f + 0.3f * static_cast<float>(n)));
    std::vector<engine::Animation*> players;
    std::vector<engine::Transform*> bones;
    for (int f = 0; f < 2; ++f) {
        engine::GameObject* root = eng.world().createObject("Fencer" + std::to_string(f));
        std::vector<engine::Transform*> own;
        for (int b = 0; b < kBones; ++b) {
            engine::Transform* parent =
                b == 0 ? &root->transform() : own[static_cast<std::size_t>((b - 1) / 2)];
            own.push_back(&eng.world().createObject(boneName(b), parent)->transform());
        }
        auto* player = root->addComponent<engine::Animation>();
        for (auto& c : clips)
            player->addClip(c);
        players.push_back(player);
        bones.insert(bones.end(), own.begin(), own.end());
    }
    long frame = 0;
    for (auto _ : state) {
        // Each fencer changes clip every 40 frames, the second 15 frames after the first.
        for (std::size_t f = 0; f < players.size(); ++f)
            if ((frame + static_cast<long>(f) * 15) % 40 == 0)
                players[f]->crossFade(
                    clips[static_cast<std::size_t>((frame / 40 + static_cast<long>(f)) % kClips)]->name,
                    0.2f);
        eng.runFrame(engine::Engine::kHeadlessFrameTime);
        for (engine::Transform* t : bones)
            benchmark::DoNotOptimize(t->position());
        ++frame;
    }
    eng.removeSystem(&system);
    state.counters["bones"] = static_cast<double>(bones.size());
}
BENCHMARK(BM_PosingTwoFencers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
