/*
 * Gives the physics tests a world of their own: an engine with a physics system attached, helpers
 * that build objects and colliders in it, and a way to advance it by fixed frames. A test creates
 * its objects, sets up their shapes, calls step and then looks at transforms or at the lines that
 * TriggerLog wrote into the test's vector.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A headless engine with a physics system; one frame of 0.02 s runs exactly one physics step.
class PhysicsFixture : public ::testing::Test {
protected:
    // Roots the resources in the system's temporary directory, so the tests do not depend on a
    // game's asset folder.
    static engine::EngineConfig config() {
        engine::EngineConfig c;
        c.resourcesRoot = std::filesystem::temp_directory_path();
        return c;
    }

    PhysicsFixture() { engine.addSystem(&physics); }
    // The engine was given a pointer to physics, and physics, declared after it, is destroyed
    // first. Removing the system here keeps the engine from holding a dead pointer while it shuts
    // down.
    ~PhysicsFixture() override { engine.removeSystem(&physics); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.runFrame(engine::Time::kFixedDeltaTime);
    }

    // The position is local: under a parent it is an offset from that parent, not a place in the
    // world.
    engine::GameObject* make(const std::string& name, glm::vec3 position,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* g = world().createObject(name, parent ? &parent->transform() : nullptr);
        g->transform().setLocalPosition(position);
        return g;
    }
    template <class T> T* collider(engine::GameObject* g, bool trigger = false) {
        T* c = g->addComponent<T>();
        c->setTrigger(trigger);
        return c;
    }
    engine::World& world() { return engine.world(); }

    engine::Engine engine{config()};
    engine::PhysicsSystem physics;
};

// Writes every trigger callback of its object into a shared log: "<object> <kind> <other>".
class TriggerLog : public engine::Component {
public:
    explicit TriggerLog(std::vector<std::string>* log) : log_(log) {}
    void onTriggerEnter(engine::Collider& other) override { write("enter", other); }
    void onTriggerStay(engine::Collider& other) override { write("stay", other); }
    void onTriggerExit(engine::Collider& other) override { write("exit", other); }

private:
    void write(const char* kind, engine::Collider& other) {
        log_->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
    }
    // Borrowed from the test. Several objects may write to one vector, which makes the order of
    // callbacks between them visible.
    std::vector<std::string>* log_;
};

// Moves its object along x by a fixed amount every physics step.
class StepMover : public engine::Component {
public:
    explicit StepMover(float perStep) : perStep_(perStep) {}
    // Moving in fixedUpdate ties the distance to the number of physics steps.
    void fixedUpdate() override { transform().translate(glm::vec3(perStep_, 0.f, 0.f), true); }
    float perStep_;
};
