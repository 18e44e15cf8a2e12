// One physics step of a bout (two fencers with a few body colliders on bones and a blade
// trigger each) and the two blade ray casts, with the ray casts' allocations counted.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>

namespace {

// Plain pointers to objects created in the engine's world; nothing is freed through them, and they
// must not be used once that world is gone.
struct Fencer {
    engine::GameObject* root;
    engine::GameObject* arm;
    engine::GameObject* tip1;
    engine::GameObject* tip2;
};

// The position is relative to the parent, and the layer is set on each bone separately because the
// ray casts filter by it.
engine::GameObject* bone(engine::World& w, const char* name, glm::vec3 at, engine::GameObject* parent,
                         int layer) {
    engine::GameObject* g = w.createObject(name, &parent->transform());
    g->transform().setLocalPosition(at);
    g->setLayer(layer);
    return g;
}

// Facing is 1 or -1 and mirrors the x offsets, so that the two blades point at each other. For the
// player at x = -0.9, tip1 starts at -0.9 + 0.3 + 0.5 + 0.4 = 0.3; the enemy's starts at -0.3, so
// the blades already overlap.
Fencer makeFencer(engine::World& w, const char* name, float x, float facing, int layer) {
    Fencer f;
    f.root = w.createObject(name);
    f.root->transform().setPosition({x, 0, 0});
    f.root->setLayer(layer);
    // Kinematic, since the pose comes from the transforms that animate() sets and not from forces.
    f.root->addComponent<engine::Rigidbody>()->setKinematic(true);
    engine::GameObject* pelvis = bone(w, "Bip001", {0, 1, 0}, f.root, layer);
    auto* torso = pelvis->addComponent<engine::CapsuleCollider>();
    torso->setRadius(0.25f);
    torso->setHeight(1.2f);
    engine::GameObject* head = bone(w, "Head", {0, 0.75f, 0}, pelvis, layer);
    head->addComponent<engine::SphereCollider>()->setRadius(0.15f);
    engine::GameObject* leg = bone(w, "Leg", {0, -0.5f, 0}, pelvis, layer);
    auto* legBox = leg->addComponent<engine::BoxCollider>();
    legBox->setSize({0.3f, 0.9f, 0.3f});
    f.arm = bone(w, "Arm", {facing * 0.3f, 0.4f, 0}, pelvis, layer);
    engine::GameObject* blade = bone(w, "Bone001", {facing * 0.5f, 0, 0}, f.arm, layer);
    auto* trigger = blade->addComponent<engine::BoxCollider>();
    trigger->setTrigger(true);
    trigger->setSize({0.9f, 0.03f, 0.03f});
    f.tip1 = bone(w, "Point_1", {facing * 0.4f, 0, 0}, blade, layer);
    f.tip2 = bone(w, "Point_2", {facing * 0.45f, 0, 0}, blade, layer);
    return f;
}

// The engine is declared before the physics system and the fencers, so it is built first and its
// world exists when the constructor body fills it.
struct Bout {
    Bout() : engine(config()) {
        engine.addSystem(&physics);
        player = makeFencer(engine.world(), "Player", -0.9f, 1.f, 15);
        enemy = makeFencer(engine.world(), "Enemy", 0.9f, -1.f, 20);
    }
    // Members are destroyed in reverse order, physics before engine, so the system is taken out
    // first; otherwise the engine would still hold a pointer to a destroyed object.
    ~Bout() { engine.removeSystem(&physics); }
    // Static because the constructor calls it before any member has been built.
    static engine::EngineConfig config() {
        engine::EngineConfig c;
        c.resourcesRoot = std::filesystem::temp_directory_path();
        return c;
    }
    // The bones move every step, as under animation.
    void animate(int frame) {
        // Swings up to 0.6 radians either way, one full cycle taking about 63 frames (2 pi / 0.1).
        // The enemy's arm gets the opposite angle to mirror the player's.
        float a = std::sin(frame * 0.1f) * 0.6f;
        player.arm->transform().setLocalRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
        enemy.arm->transform().setLocalRotation(glm::angleAxis(-a, glm::vec3(0, 0, 1)));
    }
    // The swept ray cast of one blade point: from where it was to where it is.
    static bool sweep(const glm::vec3& from, const glm::vec3& to, int layer) {
        engine::RaycastHit hit;
        glm::vec3 d = to - from;
        // The ray is as long as the move itself, so it stops at the point's present position, and
        // the mask limits it to one layer.
        return engine::Physics::raycast(from, d, hit, glm::length(d), engine::Physics::layerBit(layer));
    }

    engine::Engine engine;
    engine::PhysicsSystem physics;
    Fencer player{};
    Fencer enemy{};
};

void BM_PhysicsStepTwoFencers(benchmark::State& state) {
    Bout bout;
    int frame = 0;
    for (int i = 0; i < 10; ++i) { // warm up: pairs, manifolds, scratch buffers
        bout.animate(frame++);
        bout.physics.physicsStep();
    }
    // The frame number runs on from the warm-up, so the arms continue their swing without a jump.
    for (auto _ : state) {
        bout.animate(frame++);
        bout.physics.physicsStep();
    }
    state.counters["colliders"] = static_cast<double>(bout.physics.colliderCount());
}
BENCHMARK(BM_PhysicsStepTwoFencers);

void BM_PhysicsStepAndTwoBladeRayCasts(benchmark::State& state) {
    Bout bout;
    int frame = 0;
    // Seeded from the starting pose, so that the first sweep begins at a real blade position.
    glm::vec3 last1 = bout.player.tip1->transform().position();
    glm::vec3 last2 = bout.player.tip2->transform().position();
    long rayAllocations = 0;
    long rayCasts = 0;
    auto cast = [&] {
        // Both positions are read before counting starts, which keeps the transform lookups out of
        // the ray casts' allocations.
        glm::vec3 now1 = bout.player.tip1->transform().position();
        glm::vec3 now2 = bout.player.tip2->transform().position();
        AllocationCounter::start();
        // Layer 20 is the enemy's, so the player's blade cannot hit the player's own colliders.
        bool hit = Bout::sweep(last1, now1, 20) || Bout::sweep(last2, now2, 20);
        rayAllocations += AllocationCounter::stop();
        rayCasts += 2;
        // Keeps the compiler from dropping casts whose result is otherwise unused.
        benchmark::DoNotOptimize(hit);
        // This call's end points become the next call's start points, so cast() has to follow an
        // animate() each time, or the sweep would have no length.
        last1 = now1;
        last2 = now2;
    };
    for (int i = 0; i < 10; ++i) {
        bout.animate(frame++);
        bout.physics.physicsStep();
        cast();
    }
    // Drops what the warm-up counted, while last1 and last2 stay, so the first measured sweep
    // carries on from the last warm-up pose.
    rayAllocations = 0;
    rayCasts = 0;
    for (auto _ : state) {
        bout.animate(frame++);
        bout.physics.physicsStep();
        cast();
    }
    state.counters["ray_casts"] = static_cast<double>(rayCasts);
    state.counters["ray_cast_allocations"] = static_cast<double>(rayAllocations);
    // A single counted allocation in the measured loop is enough to report the whole benchmark as
    // an error.
    if (rayAllocations != 0) state.SkipWithError("the blade ray casts allocated memory");
}
BENCHMARK(BM_PhysicsStepAndTwoBladeRayCasts);

} // namespace

BENCHMARK_MAIN();
