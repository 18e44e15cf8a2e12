/*
 * Exercises an object pool through a small component that records the calls the pool makes on it.
 * Create runs the naming and template steps, CreatePoolObject hands out an idle member or builds
 * one from the template, and RemovePoolObject takes a member back. The fixture writes its own
 * templates to a temporary folder and points the harness at it. The last test keeps such pools in
 * a registry by name.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "framework/BasePool.h"
#include "framework/PoolManager.h"
#include "tests/harness/ScenarioHarness.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Ball : public engine::Component {
public:
    std::vector<std::string> calls;
};

class BallPool : public BasePool<Ball> {
public:
    // Lets a test choose a template that is unsuitable or absent while the pool's name stays
    // "Ball".
    explicit BallPool(std::string templateName = "Ball") : templateName_(std::move(templateName)) {}
    std::vector<std::string> setup;

protected:
    void InitiatePoolName() override {
        setup.push_back("name");
        poolName = "Ball";
    }
    void InitiatePoolTemplate() override {
        // Records the name as it is at this moment, so "template:Ball" proves that the naming step
        // ran first.
        setup.push_back("template:" + poolName);
        poolTemplate = engine::Resources::current().loadTemplate(templateName_);
    }
    // Called for a newly built member, while a reused one gets the reset call instead; the record
    // in each ball tells the two apart.
    void InitiatePoolObject(Ball* b) override { b->calls.push_back("initiate"); }
    void ResetPoolObjectState(Ball* b) override { b->calls.push_back("reset"); }

private:
    std::string templateName_;
};

class Pools : public ::testing::Test {
protected:
    // Ties the type name used in the JSON template to Ball. Done once for the suite, before the
    // first fixture is built.
    static void SetUpTestSuite() { engine::ComponentRegistry::instance().add<Ball>("TestBall"); }
    Pools() {
        res.write("Prefabs/Ball.json", R"({"name": "Ball", "components": [{"type": "TestBall"}]})");
        res.write("Prefabs/Empty.json", R"({"name": "Empty"})");
        ScenarioHarness::Options o;
        o.resourcesRoot = res.path();
        // Created only now because the options with the resource folder must be complete first,
        // hence the pointer instead of a plain member.
        h = std::make_unique<ScenarioHarness>(o);
    }
    // Declared before the harness and so destroyed after it; the folder is still there while the
    // harness shuts down.
    TempFolder res{"fencing-pool"};
    std::unique_ptr<ScenarioHarness> h;
};

TEST_F(Pools, ConstructionNamesThePoolThenLoadsItsTemplate) {
    // A factory is used because virtual calls in a base constructor don't reach the derived class,
    // so the hooks can only run once BallPool is fully built.
    auto pool = BasePool<Ball>::Create<BallPool>();
    EXPECT_EQ(pool->setup, (std::vector<std::string>{"name", "template:Ball"}));
    EXPECT_EQ(pool->poolName, "Ball");
    EXPECT_NE(pool->poolTemplate, nullptr);
}

TEST_F(Pools, NewMembersAreInitiatedAndReusedOnesReset) {
    auto pool = BasePool<Ball>::Create<BallPool>();
    Ball* a = pool->CreatePoolObject();
    Ball* b = pool->CreatePoolObject();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"initiate"}));
    EXPECT_EQ(pool->UsedCount(), 2u);

    // Returned in the opposite order to their creation, so that getting b first below shows the
    // order of return at work.
    pool->RemovePoolObject(b);
    pool->RemovePoolObject(a);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "a returned member is put away";
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_EQ(pool->UsedCount(), 0u);

    // Oldest returned first.
    Ball* again = pool->CreatePoolObject();
    EXPECT_EQ(again, b);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"initiate", "reset"}));
    EXPECT_FALSE(b->gameObject().activeSelf()) << "activating it is the caller's business";
    EXPECT_EQ(pool->CreatePoolObject(), a);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"initiate", "reset"}));
    // Both idle members are out again, so this one has to be built.
    Ball* fresh = pool->CreatePoolObject();
    EXPECT_EQ(fresh->calls, (std::vector<std::string>{"initiate"}));
}

TEST_F(Pools, AMemberReturnedTwiceIsTakenBackOnce) {
    auto pool = BasePool<Ball>::Create<BallPool>();
    Ball* a = pool->CreatePoolObject();
    pool->RemovePoolObject(a);
    // If the second return counted, the same ball would be idle twice and go to two callers.
    pool->RemovePoolObject(a);
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_EQ(pool->CreatePoolObject(), a);
    EXPECT_NE(pool->CreatePoolObject(), a) << "the same member must not be handed out twice";
}

TEST_F(Pools, MembersDestroyedWithTheirSceneAreNotHandedOut) {
    auto pool = BasePool<Ball>::Create<BallPool>();
    Ball* a = pool->CreatePoolObject();
    pool->RemovePoolObject(a);
    h->world().destroy(&a->gameObject());
    h->step();
    // A destroyed member drops out of the idle count and is never offered again.
    EXPECT_EQ(pool->IdleCount(), 0u);
    Ball* b = pool->CreatePoolObject();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"initiate"}));
}

TEST_F(Pools, ATemplateWithoutThePooledComponentYieldsNothing) {
    // This template loads but has no Ball on it, while the other one below doesn't load at all.
    // Each attempt gives null and one error.
    auto wrong = BasePool<Ball>::Create<BallPool>("Empty");
    EXPECT_EQ(wrong->CreatePoolObject(), nullptr);
    auto missing = BasePool<Ball>::Create<BallPool>("NoSuchTemplate");
    EXPECT_EQ(missing->CreatePoolObject(), nullptr);
    EXPECT_EQ(wrong->UsedCount(), 0u);
    EXPECT_EQ(h->errors().size(), 2u);
    // The instance built from "Empty" is gone once this frame has passed.
    h->step();
    EXPECT_EQ(h->find("Empty"), nullptr) << "the useless instance is removed";
}

TEST_F(Pools, TheRegistryKeepsOnePoolPerName) {
    auto& pm = PoolManager::Instance();
    auto pool = BasePool<Ball>::Create<BallPool>();
    EXPECT_TRUE(pm.RegisterPool(pool));
    // The second pool has the same name and is refused; the first one stays registered.
    EXPECT_FALSE(pm.RegisterPool(BasePool<Ball>::Create<BallPool>()));
    EXPECT_EQ(pm.GetPool("Ball"), pool);
    EXPECT_EQ(pm.GetPool<BallPool>("Ball"), pool);
    EXPECT_EQ(pm.GetPool("Bubble"), nullptr);
    // A field apart from the map, which ClearPool has to reset as well.
    pm.bubblePool = pool;
    pm.RemovePool("Nothing");
    pm.RemovePool("Ball");
    EXPECT_EQ(pm.GetPool("Ball"), nullptr);
    // Registered again, so that ClearPool has an entry to remove.
    pm.RegisterPool(pool);
    pm.ClearPool();
    EXPECT_TRUE(pm.poolDic.empty());
    EXPECT_EQ(pm.bubblePool, nullptr);
}

} // namespace
