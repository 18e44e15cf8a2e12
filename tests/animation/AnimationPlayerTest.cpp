/*
 * Drives the animation player through an engine stepped by hand and checks clip weights, times,
 * events and the bone poses that result. The first fixture has one player and one bone, whose x
 * position stands for the clip time, and its tests advance it with frames. Further on, sampling
 * with a remembered key segment is compared with a full search, and SharedClipTest plays one clip
 * on two objects so that poses pass through the clip's cache. The last test works on that cache
 * directly. Both fixtures add the animation system before a frame runs and remove it at the end.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using engine::Animation;
using engine::AnimationClip;
using engine::WrapMode;

namespace {

// A clip of 1 s that moves "Bone" along x: x = time * slope + offset.
std::shared_ptr<AnimationClip> slide(const std::string& name, WrapMode mode, float offset = 0.f,
                                     float slope = 1.f) {
    // At a length of 1 s, seconds and normalised time are the same number, and with slope 1 and
    // offset 0 the bone's x shows the wrapped clip time directly.
    auto clip = std::make_shared<AnimationClip>(name, 1.f, mode);
    AnimationClip::Track track;
    track.path = "Bone";
    track.translation.times = {0.f, 1.f};
    track.translation.values = {glm::vec3(offset, 0, 0), glm::vec3(offset + slope, 0, 0)};
    clip->tracks.push_back(track);
    return clip;
}

// Records every event that reaches its object.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    void onAnimationEvent(const std::string& function, const std::string& param) override {
        calls.push_back(function + "(" + param + ")");
    }
};

class AnimationPlayerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    AnimationPlayerTest() {
        engine.addSystem(&system);
        root = engine.world().createObject("Fencer");
        bone = engine.world().createObject("Bone", &root->transform());
        player = root->addComponent<Animation>();
        player->addClip(slide("Walk", WrapMode::Loop));
        // Hold's slope of 0 keeps the bone at x = 10, far from Walk's 0 to 1, so a blend's share
        // shows plainly in x.
        player->addClip(slide("Hold", WrapMode::Loop, 10.f, 0.f));
        player->addClip(slide("Lunge", WrapMode::Once));
    }
    // system is declared after engine and so destroyed before it; the engine must drop its pointer
    // first.
    ~AnimationPlayerTest() override { engine.removeSystem(&system); }

    static engine::EngineConfig config() {
        engine::EngineConfig c;
        c.resourcesRoot = std::filesystem::temp_directory_path();
        return c;
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
    float boneX() const { return bone->transform().localPosition().x; }

    engine::Engine engine{config()};
    engine::AnimationSystem system;
    engine::GameObject* root = nullptr;
    engine::GameObject* bone = nullptr;
    Animation* player = nullptr;
};

TEST_F(AnimationPlayerTest, CrossFadeBlendsWeightsAndTheOldClipPlaysUntilItsWeightIsZero) {
    player->play("Walk");
    frames(2);
    // Two frames are 0.2 s of the 0.4 s fade, so both weights stand at a half and x is 0.2 + 5 =
    // 5.2.
    player->crossFade("Hold", 0.4f);
    frames(2);
    EXPECT_NEAR((*player)["Walk"]->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR((*player)["Hold"]->weight(), 0.5f, 1e-4f);
    EXPECT_TRUE(player->isPlaying("Walk"));
    EXPECT_TRUE(player->isPlaying("Hold"));
    EXPECT_NEAR(boneX(), 0.5f * 0.4f + 0.5f * 10.f, 1e-3f); // Walk at 0.4 s, Hold at 10

    // The fade ends here: Walk stops and rewinds to 0, and the pose is Hold's alone.
    frames(2);
    EXPECT_FALSE(player->isPlaying("Walk"));
    EXPECT_FLOAT_EQ((*player)["Walk"]->weight(), 0.f);
    EXPECT_FLOAT_EQ((*player)["Walk"]->normalizedTime(), 0.f);
    EXPECT_FLOAT_EQ((*player)["Hold"]->weight(), 1.f);
    EXPECT_NEAR(boneX(), 10.f, 1e-4f);
}

TEST_F(AnimationPlayerTest, ClipCrossFadedInWhileStoppedStartsAtZeroButOneFadingOutGoesOn) {
    player->play("Walk");
    frames(3);
    player->crossFade("Hold", 0.2f);
    frames(3); // Walk has faded out completely
    player->crossFade("Walk", 0.2f);
    EXPECT_FLOAT_EQ((*player)["Walk"]->time, 0.f);
    // One frame is half of the 0.2 s fade, so Hold is still playing when it is called back.
    frames(1);
    EXPECT_NEAR((*player)["Walk"]->time, 0.1f, 1e-5f);

    // Hold is now fading out; taking it back keeps its time.
    float holdTime = (*player)["Hold"]->time;
    // A time of 0 would let the comparison below pass even if Hold had been restarted.
    ASSERT_GT(holdTime, 0.f);
    player->crossFade("Hold", 0.2f);
    EXPECT_FLOAT_EQ((*player)["Hold"]->time, holdTime);
}

TEST_F(AnimationPlayerTest, OnceClipStopsAtItsEndReadingNormalizedTimeZero) {
    player->play("Lunge");
    frames(9);
    EXPECT_TRUE(player->isPlaying("Lunge"));
    EXPECT_NEAR((*player)["Lunge"]->normalizedTime(), 0.9f, 1e-5f);
    // Eleven frames reach 1.1 s, past the end however the sum of ten 0.1 s steps rounds.
    frames(2);
    EXPECT_FALSE(player->isPlaying("Lunge"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ((*player)["Lunge"]->normalizedTime(), 0.f);
    EXPECT_FLOAT_EQ((*player)["Lunge"]->weight(), 0.f);
    EXPECT_NEAR(boneX(), 1.f, 1e-5f); // the end pose stays

    // Backwards, a once clip stops at 0.
    player->play("Lunge");
    (*player)["Lunge"]->setNormalizedTime(0.25f);
    (*player)["Lunge"]->setSpeed(-1.f);
    // From 0.25 two frames back leave 0.05, still inside the clip; the third would reach -0.05, so
    // the clip ends and the pose is held at 0.
    frames(2);
    EXPECT_TRUE(player->isPlaying("Lunge"));
    frames(1);
    EXPECT_FALSE(player->isPlaying("Lunge"));
    EXPECT_NEAR(boneX(), 0.f, 1e-5f);
}

TEST_F(AnimationPlayerTest, TimeIsUnwrappedWhileThePoseWrapsByMode) {
    struct Case {
        WrapMode mode;
        float speed;
        int frameCount;
        float normalized, x;
        bool playing;
    };
    // normalized keeps counting past the ends while x comes from the wrapped time: -0.3 and -1.3
    // both loop to 0.7, PingPong at 1.5 is on its way back at 0.5, and at 2.2 it goes forward
    // again at 0.2.
    const Case cases[] = {
        {WrapMode::Loop, 1.f, 25, 2.5f, 0.5f, true},
        {WrapMode::Loop, -1.f, 3, -0.3f, 0.7f, true}, // backwards from 0 goes below 0
        {WrapMode::Loop, -1.f, 13, -1.3f, 0.7f, true},
        {WrapMode::ClampForever, 1.f, 25, 2.5f, 1.f, true},
        {WrapMode::PingPong, 1.f, 15, 1.5f, 0.5f, true},
        {WrapMode::PingPong, 1.f, 22, 2.2f, 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::wrapModeName(c.mode)) + " speed " + std::to_string(c.speed) +
                     " frames " + std::to_string(c.frameCount));
        // The same state serves all the cases, so stop rewinds it to 0, and mode and speed are set
        // afresh after play.
        player->stop();
        player->play("Walk");
        (*player)["Walk"]->setWrapMode(c.mode);
        (*player)["Walk"]->setSpeed(c.speed);
        frames(c.frameCount);
        EXPECT_NEAR((*player)["Walk"]->normalizedTime(), c.normalized, 1e-4f);
        EXPECT_NEAR(boneX(), c.x, 1e-4f);
        EXPECT_EQ(player->isPlaying("Walk"), c.playing);
    }
}

TEST_F(AnimationPlayerTest, NormalizedTimeWritesMoveThePose) {
    player->play("Walk");
    (*player)["Walk"]->setNormalizedTime(3.75f);
    player->sample();
    EXPECT_NEAR(boneX(), 0.75f, 1e-5f);
    EXPECT_EQ(player->state("Nothing"), nullptr);
    player->play("Nothing"); // unknown names are ignored (and logged)
    EXPECT_TRUE(player->isPlaying("Walk"));
}

TEST_F(AnimationPlayerTest, EventsFireOncePerCrossingAcrossLoopWrapsAndReachTheirReceivers) {
    // The events are added out of time order, yet the expected calls come in time order.
    auto clip = slide("Attack", WrapMode::Loop);
    clip->addEvent({0.25f, "PlayAttackEffect", "blade"});
    clip->addEvent({0.f, "PlayMoveSmallEffect", ""});
    player->addClip(clip);
    auto* log = root->addComponent<EventLog>();
    std::vector<std::string> named;
    int id = player->addEventReceiver("PlayAttackEffect", [&](const std::string& p) { named.push_back(p); });

    player->play("Attack");
    frames(25); // 0 .. 2.5 s: the start, two wraps, three passes of 0.25
    EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayMoveSmallEffect()", "PlayAttackEffect(blade)",
                                                    "PlayMoveSmallEffect()", "PlayAttackEffect(blade)",
                                                    "PlayMoveSmallEffect()", "PlayAttackEffect(blade)"}));
    EXPECT_EQ(named, (std::vector<std::string>{"blade", "blade", "blade"}));

    // A frame that spans three loops passes each event three times.
    log->calls.clear();
    (*player)["Attack"]->setSpeed(10.f);
    // 0.3 s at speed 10 moves the clip 3 s, from 2.5 to 5.5, over 3, 4 and 5 and over 3.25, 4.25
    // and 5.25.
    frames(1, 0.3f);
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "PlayAttackEffect(blade)"), 3);
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "PlayMoveSmallEffect()"), 3);

    // Backwards over 0.25 once; the removed receiver hears nothing.
    player->removeEventReceiver(id);
    named.clear();
    log->calls.clear();
    (*player)["Attack"]->setNormalizedTime(0.35f);
    (*player)["Attack"]->setSpeed(-1.f);
    // The steps go from 0.35 to about 0.25 and on to 0.15, so one frame may end on the event
    // itself; it still counts once.
    frames(2);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAttackEffect(blade)"}));
    EXPECT_TRUE(named.empty());
}

TEST_F(AnimationPlayerTest, OnceClipFiresItsLastEventAtTheEnd) {
    auto clip = slide("Finish", WrapMode::Once);
    clip->addEvent({1.f, "Done", "end"});
    player->addClip(clip);
    auto* log = root->addComponent<EventLog>();
    player->play("Finish");
    // The clip stops at 1 s, exactly on the event's time, and the frames left over must not fire
    // it again.
    frames(15);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Done(end)"}));
}

TEST_F(AnimationPlayerTest, BlendFadesOneClipAndLeavesTheOthers) {
    player->play("Walk");
    player->blend("Hold", 0.5f, 0.2f);
    // Two frames complete the 0.2 s fade to the target of 0.5, while Walk keeps its full weight,
    // unlike in a cross-fade.
    frames(2);
    EXPECT_FLOAT_EQ((*player)["Walk"]->weight(), 1.f);
    EXPECT_NEAR((*player)["Hold"]->weight(), 0.5f, 1e-5f);
    // Normalised by the total weight: (1 * 0.2 + 0.5 * 10) / 1.5.
    EXPECT_NEAR(boneX(), (0.2f + 5.f) / 1.5f, 1e-3f);
    // Fading to a target of 0 also stops the clip once the weight arrives there.
    player->blend("Hold", 0.f, 0.1f);
    frames(1);
    EXPECT_FALSE(player->isPlaying("Hold"));
}

} // namespace

TEST(AnimationClipSampling, TheKeptKeySegmentGivesTheValuesOfAFullSearch) {
    // Uneven keys, two at the same time (a jump), cubic and step channels beside linear.
    AnimationClip::Channel<glm::vec3> linear;
    // The repeated 0.25 makes a segment of length 0, which the sampler must step over without
    // dividing by it.
    linear.times = {0.f, 0.1f, 0.25f, 0.25f, 0.5f, 0.9f, 1.f};
    for (std::size_t i = 0; i < linear.times.size(); ++i)
        linear.values.push_back(glm::vec3(static_cast<float>(i * i), -static_cast<float>(i), 0.5f));
    AnimationClip::Channel<glm::vec3> step = linear;
    step.interpolation = AnimationClip::Interpolation::Step;
    AnimationClip::Channel<glm::quat> cubic;
    cubic.interpolation = AnimationClip::Interpolation::CubicSpline;
    cubic.times = {0.f, 0.4f, 0.8f};
    // A cubic spline channel stores three values for a key, two tangents around the value, so
    // three keys need nine.
    for (int i = 0; i < 9; ++i)
        cubic.values.push_back(glm::normalize(glm::quat(1.f, 0.1f * static_cast<float>(i), 0.2f, -0.3f)));
    // Forward in small and large steps, past both ends, onto keys, then back and forward again.
    const float times[] = {-0.5f, 0.f,   0.05f, 0.1f,    0.2f, 0.25f, 0.3f, 0.95f, 1.f, 1.2f,
                           0.26f, 0.02f, 0.5f,  0.5001f, 0.8f, 0.85f, 0.f,  0.99f, 0.1f};
    std::size_t linearCursor = 0, stepCursor = 0, cubicCursor = 0;
    for (float t : times) {
        SCOPED_TRACE(t);
        EXPECT_EQ(AnimationClip::sample(linear, t, linearCursor), AnimationClip::sample(linear, t));
        EXPECT_EQ(AnimationClip::sample(step, t, stepCursor), AnimationClip::sample(step, t));
        EXPECT_EQ(AnimationClip::sample(cubic, t, cubicCursor), AnimationClip::sample(cubic, t));
    }
    // A cursor from another, longer channel is only a starting point.
    std::size_t stale = 40;
    // 40 lies beyond the seven keys, so the cursor has to be checked before it is used as an
    // index.
    EXPECT_EQ(AnimationClip::sample(linear, 0.3f, stale), AnimationClip::sample(linear, 0.3f));
}

namespace {

// Two fencers' players of one shared clip, the second meeting the poses the first kept.
class SharedClipTest : public ::testing::Test {
protected:
    SharedClipTest() {
        engine.addSystem(&system);
        clip = std::make_shared<AnimationClip>("Swing", 1.f, WrapMode::Loop);
        // A bone only the first fencer has comes first: a pose the first keeps holds values
        // the second does not bind, and one the second keeps holds them all the same.
        clip->tracks.push_back(track("Tail", true, true, false));
        clip->tracks.push_back(track("Arm", false, true, false));
        clip->tracks.push_back(track("Hand", true, false, true));
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* root = engine.world().createObject("Fencer" + std::to_string(i));
            arms[i] = engine.world().createObject("Arm", &root->transform());
            // Hand hangs under Arm while its track is named plain Hand, so the poses match only if
            // bones are found below the first level.
            hands[i] = engine.world().createObject("Hand", &arms[i]->transform());
            if (i == 0) tail = engine.world().createObject("Tail", &root->transform());
            players[i] = root->addComponent<Animation>();
            players[i]->addClip(clip);
        }
    }
    ~SharedClipTest() override { engine.removeSystem(&system); }

    // Builds one bone's track with four unevenly spaced keys. A channel whose flag is false stays
    // empty, as in a clip that does not key it.
    static AnimationClip::Track track(const std::string& path, bool move, bool turn, bool grow) {
        AnimationClip::Track t;
        t.path = path;
        const std::vector<float> times = {0.f, 0.3f, 0.7f, 1.f};
        for (std::size_t k = 0; k < times.size(); ++k) {
            const float f = static_cast<float>(k);
            if (move) {
                t.translation.times = times;
                t.translation.values.push_back(glm::vec3(f, -f * 0.5f, 2.f - f));
            }
            if (turn) {
                t.rotation.times = times;
                t.rotation.values.push_back(
                    glm::angleAxis(f * 0.7f, glm::normalize(glm::vec3(1.f, f, 0.5f))));
            }
            if (grow) {
                t.scale.times = times;
                t.scale.values.push_back(glm::vec3(1.f + f * 0.1f));
            }
        }
        return t;
    }
    static engine::EngineConfig config() {
        engine::EngineConfig c;
        c.resourcesRoot = std::filesystem::temp_directory_path();
        return c;
    }
    // Each fencer's bones hold the clip's samples at its time.
    void expectPosesSampled() {
        for (int i = 0; i < 2; ++i) {
            const float t = players[i]->state("Swing")->time;
            // The state's time runs on past the clip's 1 s, so it is wrapped here the way Loop
            // does for times from 0 up.
            const float at = std::fmod(t, 1.f);
            SCOPED_TRACE("fencer " + std::to_string(i) + " at " + std::to_string(at));
            // Compared exactly. A second normalising can still change the last bit, so the
            // expected value has to go through both.
            EXPECT_EQ(arms[i]->transform().localRotation(),
                      glm::normalize(glm::normalize(AnimationClip::sample(clip->tracks[1].rotation, at))));
            EXPECT_EQ(hands[i]->transform().localPosition(),
                      AnimationClip::sample(clip->tracks[2].translation, at));
            EXPECT_EQ(hands[i]->transform().localScale(), AnimationClip::sample(clip->tracks[2].scale, at));
            if (i == 0) {
                EXPECT_EQ(tail->transform().localPosition(),
                          AnimationClip::sample(clip->tracks[0].translation, at));
            }
        }
    }

    engine::Engine engine{config()};
    engine::AnimationSystem system;
    std::shared_ptr<AnimationClip> clip;
    engine::GameObject* arms[2] = {};
    engine::GameObject* hands[2] = {};
    engine::GameObject* tail = nullptr;
    Animation* players[2] = {};
};

TEST_F(SharedClipTest, AKeptPoseGivesEveryBoneItsOwnSample) {
    // Each fencer in turn runs ahead and keeps poses the other then meets at the same times.
    for (int lead = 0; lead < 2; ++lead) {
        // Poses kept in the first round would otherwise be found in the second, and the new leader
        // would not have to sample them itself.
        clip->poseCache().clear();
        players[0]->stop();
        players[1]->stop();
        players[lead]->play("Swing");
        // 40 frames take the leader to about 0.67 s. The follower's clock then adds the same steps
        // from 0, so its 30 frames meet the same times to the bit.
        for (int f = 0; f < 40; ++f)
            engine.runFrame(1.f / 60.f);
        players[1 - lead]->play("Swing");
        for (int f = 0; f < 30; ++f) {
            engine.runFrame(1.f / 60.f);
            expectPosesSampled();
        }
        // Without kept poses the checks above would pass by plain sampling and prove nothing about
        // the cache.
        EXPECT_GT(clip->poseCache().size(), 0u);
    }
}

TEST_F(SharedClipTest, ACrossFadeOfKeptPosesBlendsAsOneOfSampledPoses) {
    // A second clip turning the other way round (its rotations in the other hemisphere), so
    // the blend flips them. Both fencers fade in step: the first samples each pose and keeps
    // it, the second reads it back in the same frame; their bones must match to the bit.
    auto lunge = std::make_shared<AnimationClip>("Lunge", 0.8f, WrapMode::Loop);
    // Lunge lasts 0.8 s but keeps Swing's keys up to 1 s, so its last segment plays in part and
    // the two clips wrap at different moments.
    for (const auto& t : clip->tracks) {
        AnimationClip::Track other = t;
        for (auto& q : other.rotation.values)
            q = -(q * glm::angleAxis(0.4f, glm::vec3(0.f, 1.f, 0.f)));
        for (auto& v : other.translation.values)
            v = v * 0.5f + glm::vec3(0.1f);
        lunge->tracks.push_back(other);
    }
    for (Animation* p : players) {
        p->addClip(lunge);
        p->play("Swing");
    }
    for (int f = 0; f < 90; ++f) {
        // The 0.5 s cross-fade spans 30 frames and is over by about frame 50. At 60 Swing is
        // blended back to 0.6 over 12 frames, and the two clips then play on together.
        if (f == 20)
            for (Animation* p : players)
                p->crossFade("Lunge", 0.5f);
        if (f == 60)
            for (Animation* p : players)
                p->blend("Swing", 0.6f, 0.2f);
        engine.runFrame(1.f / 60.f);
        SCOPED_TRACE("frame " + std::to_string(f));
        const engine::Transform& a0 = arms[0]->transform();
        const engine::Transform& a1 = arms[1]->transform();
        const engine::Transform& h0 = hands[0]->transform();
        const engine::Transform& h1 = hands[1]->transform();
        EXPECT_EQ(a0.localRotation(), a1.localRotation());
        EXPECT_EQ(h0.localPosition(), h1.localPosition());
        EXPECT_EQ(h0.localScale(), h1.localScale());
    }
    EXPECT_GT(lunge->poseCache().size(), 0u);
}

TEST_F(SharedClipTest, PastItsLimitTheCacheKeepsWhatItHasAndPosesStayRight) {
    players[0]->play("Swing");
    players[1]->play("Swing");
    // Another speed gives the second fencer times of its own, so new poses keep arriving until the
    // limit.
    players[1]->state("Swing")->setSpeed(1.37f);
    for (std::size_t f = 0; f < engine::ClipPoseCache::kMaxPoses; ++f)
        engine.runFrame(1.f / 60.f);
    EXPECT_EQ(clip->poseCache().size(), engine::ClipPoseCache::kMaxPoses);
    // At the limit a pose at a new time has no place to be kept and must be sampled straight onto
    // the bones.
    for (int f = 0; f < 5; ++f) {
        engine.runFrame(1.f / 60.f);
        expectPosesSampled();
    }
}

} // namespace

TEST(ClipPoseCache, ATrackKeyingOtherwiseEmptiesIt) {
    engine::ClipPoseCache cache;
    using C = engine::ClipPoseCache;
    // One mask for each track: rotation takes 4 floats, translation 3 and scale 3, so a pose is 4
    // + 3 + 3 = 10.
    cache.useLayout({C::kRotation, C::kTranslation | C::kScale});
    EXPECT_EQ(cache.stride(), 10u);
    float* room = cache.insert(0.5f);
    ASSERT_NE(room, nullptr);
    for (int i = 0; i < 10; ++i)
        room[i] = static_cast<float>(i);
    EXPECT_EQ(cache.insert(0.5f), nullptr) << "a time is kept once";
    const float* kept = cache.find(0.5f);
    ASSERT_NE(kept, nullptr);
    // More poses do not move the one found.
    for (int i = 1; i < 100; ++i)
        cache.insert(static_cast<float>(i));
    // A pointer from find has to stay valid through later inserts, which rules out storage that
    // moves as it grows.
    EXPECT_EQ(cache.find(0.5f), kept);
    EXPECT_EQ(kept[9], 9.f);
    EXPECT_EQ(cache.find(-0.5f), nullptr);

    cache.useLayout({C::kRotation, C::kTranslation | C::kScale});
    EXPECT_EQ(cache.size(), 100u) << "the same layout keeps the poses";
    // Scale on the first track makes a pose 4 + 3 + 3 + 3 = 13 floats, so the poses of 10 no
    // longer fit the layout and are dropped.
    cache.useLayout({C::kRotation | C::kScale, C::kTranslation | C::kScale});
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.stride(), 13u);
    EXPECT_EQ(cache.find(0.5f), nullptr);
}
