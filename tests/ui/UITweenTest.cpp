/*
 * Tests the tweens by stepping whole frames of 1/60 s and comparing the factor, the driven value
 * and the finished callbacks with what the elapsed time should give. All but the last test share a
 * fixture with a one-second position tween; the last builds its own world for colour and alpha.
 * Where a play must end, the tests step a few frames past its duration, so that rounding in the
 * summed frame times can't leave it just short.
 */
#include "tests/ui/UITestWorld.h"

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// One object whose x runs from 0 to 100 in one second, so x is 100 times the factor and 60 frames
// make a full play. The callback captures this, so a Fixture has to stay where it was constructed.
struct Fixture {
    UITestWorld w;
    GameObject* obj;
    TweenPosition* tween;
    int finished = 0;

    Fixture() {
        obj = &w.object("Board");
        obj->addComponent<UISprite>();
        tween = obj->addComponent<TweenPosition>();
        tween->from = glm::vec3(0.f);
        tween->to = glm::vec3(100.f, 0.f, 0.f);
        tween->duration = 1.f;
        tween->addOnFinished([this] { ++finished; });
    }
    float x() const { return obj->transform().localPosition().x; }
    // Rounded rather than truncated, because a float product just under a whole number would
    // otherwise lose a frame.
    void seconds(float s) { w.step(static_cast<int>(std::lround(s * 60.f))); }
};
} // namespace

TEST(Tween, PlaysForwardFromTheCurrentFactorAndStopsAtTheEnd) {
    Fixture f;
    f.w.step(10);
    EXPECT_FALSE(f.tween->isPlaying()); // tweens wait to be played
    EXPECT_FLOAT_EQ(f.x(), 0.f);

    f.tween->setFactor(0.5f);
    EXPECT_FLOAT_EQ(f.x(), 50.f);
    f.tween->playForward();
    f.seconds(0.25f);
    EXPECT_NEAR(f.tween->factor(), 0.75f, 1e-4f);
    EXPECT_NEAR(f.x(), 75.f, 1e-2f);
    // 18 frames where 15 would do: the factor must stop at exactly 1, not run on to 1.05.
    f.seconds(0.3f);
    EXPECT_FLOAT_EQ(f.tween->factor(), 1.f);
    EXPECT_FLOAT_EQ(f.x(), 100.f);
    EXPECT_EQ(f.finished, 1);
    EXPECT_FALSE(f.tween->isPlaying());

    // Finished: it no longer writes the value.
    f.obj->transform().setLocalPosition(glm::vec3(7.f, 0.f, 0.f));
    f.seconds(1.f);
    EXPECT_FLOAT_EQ(f.x(), 7.f);
    EXPECT_EQ(f.finished, 1);

    // Forward again from the end finishes at once, and the callback runs for that play too.
    f.tween->playForward();
    f.w.step();
    EXPECT_EQ(f.finished, 2);
}

TEST(Tween, ReverseRunsToZeroAndRestartGoesBackToTheBeginning) {
    Fixture f;
    f.tween->playForward();
    f.seconds(1.1f);
    ASSERT_EQ(f.finished, 1);
    f.tween->playReverse();
    EXPECT_EQ(f.tween->direction(), -1);
    f.seconds(0.5f);
    EXPECT_NEAR(f.x(), 50.f, 1e-2f);
    f.seconds(0.6f);
    EXPECT_FLOAT_EQ(f.tween->factor(), 0.f);
    EXPECT_FLOAT_EQ(f.x(), 0.f);
    EXPECT_EQ(f.finished, 2);

    // The reset follows a reverse play and must still land on factor 0 and write x at once,
    // without a frame being stepped.
    f.tween->setFactor(0.6f);
    f.tween->resetToBeginning();
    EXPECT_FLOAT_EQ(f.tween->factor(), 0.f);
    EXPECT_FLOAT_EQ(f.x(), 0.f);
    EXPECT_FALSE(f.tween->isPlaying());
    f.tween->playForward();
    f.seconds(0.5f);
    EXPECT_NEAR(f.x(), 50.f, 1e-2f);
}

TEST(Tween, DelayHoldsEachPlayBeforeItMoves) {
    Fixture f;
    f.tween->delay = 0.5f;
    // This lies outside the tween's 0 to 100 range, so a write during the delay would show.
    f.obj->transform().setLocalPosition(glm::vec3(-20.f, 0.f, 0.f));
    f.tween->playForward();
    f.seconds(0.4f);
    EXPECT_FLOAT_EQ(f.x(), -20.f); // untouched while waiting
    EXPECT_FLOAT_EQ(f.tween->factor(), 0.f);
    // 24 + 21 = 45 frames since the play began; the delay takes 30 of them, and the other 15 move
    // the factor to 0.25.
    f.seconds(0.35f);
    EXPECT_NEAR(f.tween->factor(), 0.25f, 1e-3f);
    f.seconds(1.f);
    EXPECT_EQ(f.finished, 1);
}

TEST(Tween, FinishedCallbacksCanBeAddedRemovedAndReplaced) {
    Fixture f;
    std::vector<std::string> log;
    auto keep = f.tween->addOnFinished([&] { log.push_back("keep"); });
    auto gone = f.tween->addOnFinished([&] { log.push_back("gone"); });
    f.tween->removeOnFinished(gone);
    // The two left are the fixture's own counter and "keep".
    EXPECT_EQ(f.tween->onFinishedCount(), 2u);
    f.tween->playForward();
    f.seconds(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"keep"}));
    EXPECT_EQ(f.finished, 1);
    (void)keep;

    // Replacing from inside a callback, then playing back: the new callback runs when the
    // reverse play ends, not now.
    log.clear();
    // Setting replaces the whole list, the fixture's counter included. The lambda goes on using
    // its captures after replacing itself, so the tween must keep it alive until it returns.
    f.tween->setOnFinished([&] {
        log.push_back("forward done");
        EXPECT_EQ(UITweener::current(), f.tween);
        f.tween->setOnFinished([&] { log.push_back("reverse done"); });
        f.tween->playReverse();
    });
    EXPECT_EQ(f.tween->onFinishedCount(), 1u);
    f.tween->resetToBeginning();
    f.tween->playForward();
    // The forward play ends after about 60 of these 66 frames, so the reverse play is already
    // under way when the log is checked.
    f.seconds(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"forward done"}));
    EXPECT_TRUE(f.tween->isPlaying());
    f.seconds(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"forward done", "reverse done"}));
    EXPECT_FLOAT_EQ(f.x(), 0.f);
    EXPECT_EQ(f.finished, 1); // the first callback was replaced away

    f.tween->clearOnFinished();
    f.tween->playForward();
    f.seconds(1.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Tween, LoopAndPingPongNeverFinish) {
    Fixture f;
    f.tween->style = UITweener::Style::Loop;
    f.tween->playForward();
    // 75 frames: Loop wraps 1.25 round to 0.25.
    f.seconds(1.25f);
    EXPECT_NEAR(f.tween->factor(), 0.25f, 1e-3f);
    EXPECT_TRUE(f.tween->isPlaying());

    f.tween->style = UITweener::Style::PingPong;
    f.tween->resetToBeginning();
    f.tween->playForward();
    // PingPong folds 1.25 back to 0.75, now heading down. Another second takes it to 0 and up
    // again to 0.25.
    f.seconds(1.25f);
    EXPECT_NEAR(f.tween->factor(), 0.75f, 1e-3f);
    EXPECT_EQ(f.tween->direction(), -1);
    f.seconds(1.f);
    EXPECT_NEAR(f.tween->factor(), 0.25f, 1e-3f);
    EXPECT_EQ(f.finished, 0);
}

TEST(Tween, ScaledTweensStandStillWhilePausedUnlessTheyIgnoreTimeScale) {
    Fixture f;
    auto* pause = f.obj->addComponent<TweenScale>();
    pause->from = glm::vec3(0.f);
    pause->to = glm::vec3(1.f);
    pause->duration = 0.5f;
    pause->ignoreTimeScale = true;
    // The time scale is global; the world's destructor sets it back to 1 even if an expectation
    // below fails.
    Time::setTimeScale(0.f);
    f.tween->playForward();
    pause->playForward();
    f.seconds(0.25f);
    EXPECT_FLOAT_EQ(f.tween->factor(), 0.f);
    EXPECT_EQ(f.finished, 0);
    EXPECT_NEAR(f.obj->transform().localScale().x, 0.5f, 1e-3f);
    Time::setTimeScale(1.f);
    // 30 frames give exactly half, which shows that the 0.25 s spent paused was not made up
    // afterwards.
    f.seconds(0.5f);
    EXPECT_NEAR(f.tween->factor(), 0.5f, 1e-3f);
}

TEST(Tween, AlphaAndColourTweensDriveWidgetsAndPanels) {
    UITestWorld w;
    GameObject& board = w.object("BlackBoard_Sprite");
    auto* sprite = board.addComponent<UISprite>();
    auto* colour = board.addComponent<TweenColor>();
    colour->from = glm::vec4(0.f, 0.f, 0.f, 0.f);
    colour->to = glm::vec4(0.f, 0.f, 0.f, 1.f);
    colour->duration = 0.5f;
    colour->playForward();
    w.step(15);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color().r, 0.f);

    GameObject& panelObj = w.object("Revive");
    auto* panel = panelObj.addComponent<UIPanel>();
    auto& fade = TweenAlpha::begin(panelObj, 1.f, 0.f); // from the panel's current alpha
    EXPECT_FLOAT_EQ(fade.from, 1.f);
    // 30 of the 60 frames, so the fade is half done when the next begin takes over from alpha 0.5.
    w.step(30);
    EXPECT_NEAR(panel->alpha(), 0.5f, 1e-3f);
    EXPECT_EQ(&TweenAlpha::begin(panelObj, 0.5f, 1.f), &fade); // reuses the tween
    EXPECT_NEAR(fade.from, 0.5f, 1e-3f);
    w.step(31);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.f);
    EXPECT_FALSE(fade.isPlaying());
}
