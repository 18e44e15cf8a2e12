/*
 * Follows particle effects from their JSON settings through emission, motion and death. Effects
 * are advanced either by whole engine frames, which obey the time scale, or by calling simulate()
 * directly with a chosen step. Variation is set to zero where an exact age or speed matters, so
 * the expected numbers can be worked out by hand.
 */
#include "RenderTestEnv.h"
#include "engine/core/ObjectBuilder.h"

#include "engine/core/SceneData.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

class ParticleTest : public RenderTest {
protected:
    // The object sits at (1, 2, 3), so tests can tell world positions from ones relative to the
    // emitter. The settings are applied after the component is attached.
    ParticleSystem* make(const std::string& json) {
        auto* o = world().createObject("Effect");
        o->transform().setPosition({1, 2, 3});
        auto* p = o->addComponent<ParticleSystem>();
        ObjectBuilder::configure(*p, nlohmann::json::parse(json));
        return p;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame(1.f / 60.f);
    }
};

TEST_F(ParticleTest, BurstPlaysUntilItsLastParticleDies) {
    auto* p = make(
        R"({"kind":"burst","count":25,"lifetime":0.5,"lifetimeVariation":0,"speed":2,"speedVariation":0})");
    EXPECT_FALSE(p->isPlaying());
    p->play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 25u);
    EXPECT_FALSE(p->isEmitting()); // a pure burst emits once
    frames(20);                    // 0.33 s
    EXPECT_TRUE(p->isPlaying());
    for (const auto& pt : p->particles())
        EXPECT_NEAR(glm::length(pt.position - glm::vec3(1, 2, 3)), 2.f * pt.age, 1e-3f);
    // 32 frames in all make 0.53 s, just past the 0.5 s lifetime.
    frames(12); // past 0.5 s
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesTheEffect) {
    auto* p = make(R"({"count":5,"lifetime":0.2})");
    p->play();
    // The time scale is static and outlives this test's engine, so it has to be set back to 1
    // below.
    Time::setTimeScale(0.f);
    frames(60);
    EXPECT_TRUE(p->isPlaying());
    Time::setTimeScale(1.f);
    // 15 frames are 0.25 s, beyond the 0.2 s lifetime that the 60 frozen frames did not use up.
    frames(15);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, SparksFlyForwardAndFall) {
    auto* p = make(
        R"({"kind":"sparks","count":40,"speed":4,"speedVariation":0,"spreadAngle":10,"gravity":9.8,"lifetime":1,"lifetimeVariation":0})");
    p->gameObject().transform().setEulerAngles({0, 90, 0}); // forward is +X
    p->play();
    p->simulate(0.5f);
    ASSERT_EQ(p->particleCount(), 40u);
    for (const auto& pt : p->particles()) {
        // At most 10 degrees off the axis, a spark covers at least 4 * cos(10°) * 0.5 = 1.97 along
        // X.
        EXPECT_GT(pt.position.x, 1.f + 1.5f); // thrown along +X
        // Gravity adds -9.8 * 0.5 = -4.9, and the throw gives at most 4 * sin(10°) = 0.69 upwards,
        // leaving -4.21 or less.
        EXPECT_LT(pt.velocity.y, -4.f);       // gravity took over
        EXPECT_LT(std::abs(pt.position.z - 3.f), 0.5f);
    }
}

TEST_F(ParticleTest, RateEmissionStopAndPlayOnAwake) {
    auto* p = make(R"({"count":0,"rate":100,"duration":0.5,"lifetime":0.3,"lifetimeVariation":0})");
    p->play();
    EXPECT_TRUE(p->isPlaying());
    p->simulate(0.1f);
    // 100 a second for 0.1 s gives 10, with one either way allowed for rounding of the step.
    EXPECT_NEAR(static_cast<float>(p->particleCount()), 10.f, 1.f);
    p->stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()); // the living particles finish
    p->simulate(0.31f);
    EXPECT_FALSE(p->isPlaying());
    p->play();
    // With true, the living particles go at once instead of finishing.
    p->stop(true);
    EXPECT_FALSE(p->isPlaying());

    auto* o = world().createObject("Auto");
    auto* q = new ParticleSystem();
    // Configured before it is attached, so playOnAwake is already set when addComponent() wakes
    // it; no frame is run before the checks.
    ObjectBuilder::configure(*q, nlohmann::json::parse(R"({"playOnAwake":true,"count":3})"));
    // The object takes ownership here, and q stays usable only as long as the object keeps the
    // component.
    o->addComponent(std::unique_ptr<Component>(q));
    EXPECT_TRUE(q->isPlaying());
    EXPECT_EQ(q->particleCount(), 3u);
}

TEST_F(ParticleTest, ColourAndSizeRunFromStartToEnd) {
    auto* p = make(R"({"color":[1,1,1],"endColor":[1,0,0,0],"size":0.2,"endSize":0.0})");
    ParticleSystem::Particle pt{{0, 0, 0}, {0, 0, 0}, 0.25f, 0.5f};
    // Age 0.25 of 0.5 is halfway. The start colour names no alpha and counts as opaque, so alpha
    // falls from 1 to 0.5 here.
    EXPECT_EQ(p->colorAt(pt), glm::vec4(1, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(p->sizeAt(pt), 0.1f);
}
