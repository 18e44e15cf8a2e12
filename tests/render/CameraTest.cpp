/*
 * Checks the camera's conversions between world, viewport and screen space, its matrices and rays,
 * the choice of the main camera, and the reading of its fields from scene data. The fixture fixes
 * the screen at 1280 by 720 and places a tilted, turned camera away from the origin, so a mistake
 * in an axis or offset shows. Viewport points run from 0 to 1 starting at the lower left, and
 * their z is the distance along the camera's forward axis.
 */
#include "RenderTestEnv.h"
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

using namespace engine;

namespace {
// Compares each component within an absolute tolerance. A failure is reported at these lines, not
// at the caller's.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

class CameraTest : public RenderTest {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so it is called by hand before world() is used.
        RenderTest::SetUp();
        // The aspect ratio comes from the screen size, and the expected widths below count on 1280
        // / 720.
        Screen::setSize(1280, 720);
        obj_ = world().createObject("Main Camera");
        obj_->setTag("MainCamera");
        obj_->transform().setPosition({1.f, 2.f, -8.f});
        obj_->transform().setEulerAngles({15.f, 20.f, 0.f});
        cam_ = obj_->addComponent<Camera>();
        cam_->setFieldOfView(50.f);
    }
    GameObject* obj_ = nullptr;
    Camera* cam_ = nullptr;
};

TEST_F(CameraTest, ViewportCentreAtDistanceLiesOnTheForwardAxis) {
    for (float d : {0.5f, 3.f, 8.f, 40.f})
        expectNear(cam_->viewportToWorldPoint({0.5f, 0.5f, d}),
                   obj_->transform().position() + obj_->transform().forward() * d);
}

TEST_F(CameraTest, ViewportEdgesSpanTheFieldOfViewAndAspect) {
    obj_->transform().setEulerAngles({0.f, 0.f, 0.f});
    obj_->transform().setPosition({0.f, 0.f, -10.f});
    const float d = 10.f;
    // The field of view is vertical, so half of 50 degrees gives the half height: tan(25) * 10 is
    // about 4.66, and times 1280 / 720 the half width is about 8.29. From z = -10 a distance of 10
    // lands on z = 0, hence the zeros in the expected points.
    const float halfH = std::tan(glm::radians(25.f)) * d;
    const float halfW = halfH * 1280.f / 720.f;
    // Left and right edge middles, as the fight camera measures the visible piste.
    expectNear(cam_->viewportToWorldPoint({0.f, 0.5f, d}), {-halfW, 0.f, 0.f});
    expectNear(cam_->viewportToWorldPoint({1.f, 0.5f, d}), {halfW, 0.f, 0.f});
    expectNear(cam_->viewportToWorldPoint({0.5f, 1.f, d}), {0.f, halfH, 0.f});
    // Widening the field of view widens the visible width.
    float before = cam_->viewportToWorldPoint({1.f, 0.5f, d}).x;
    cam_->setFieldOfView(70.f);
    // At 70 degrees the right edge moves from about 8.29 to about 12.45.
    EXPECT_GT(cam_->viewportToWorldPoint({1.f, 0.5f, d}).x, before);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    // A rectangle smaller than the screen and off its corner, so screen and viewport points differ
    // by more than a scale.
    cam_->viewport = {0.25f, 0.1f, 0.5f, 0.8f};
    // All of these lie in front of the camera, where the perspective divide can be undone.
    const glm::vec3 points[] = {{0.f, 0.f, 0.f}, {3.f, 1.f, 4.f}, {-2.f, 5.f, 10.f}, {1.f, 2.f, 30.f}};
    for (const auto& p : points) {
        // Two conversions add up their rounding, so the tolerance is ten times the usual one.
        expectNear(cam_->viewportToWorldPoint(cam_->worldToViewportPoint(p)), p, 1e-3f);
        expectNear(cam_->screenToWorldPoint(cam_->worldToScreenPoint(p)), p, 1e-3f);
    }
    // The viewport's corner is the camera rectangle's corner on the screen.
    expectNear(cam_->viewportToScreenPoint({0.f, 0.f, 1.f}), {320.f, 72.f, 1.f});
    // (0.25 + 0.5) * 1280 = 960 and (0.1 + 0.8) * 720 = 648; the distance passes through
    // unchanged. A round trip alone would miss an offset forgotten in both directions.
    expectNear(cam_->viewportToScreenPoint({1.f, 1.f, 1.f}), {960.f, 648.f, 1.f});
    // Without perspective the depth no longer scales x and y, but the same points must still come
    // back.
    cam_->orthographic = true;
    for (const auto& p : points)
        expectNear(cam_->viewportToWorldPoint(cam_->worldToViewportPoint(p)), p, 1e-3f);
}

TEST_F(CameraTest, ProjectionAgreesWithViewportPoints) {
    // A world point's clip-space image lands where worldToViewportPoint says.
    const glm::vec3 p(2.f, 1.f, 3.f);
    glm::vec4 clip = cam_->viewProjectionMatrix() * glm::vec4(p, 1.f);
    // The divide by w gives -1 to 1 across the view; half of that plus 0.5 gives the viewport's 0
    // to 1, so -1 becomes 0 and 1 stays 1.
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    glm::vec3 vp = cam_->worldToViewportPoint(p);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, vp.y, 1e-4f);
    EXPECT_GT(clip.w, 0.f); // in front of the camera
    // A point to the camera's right appears right of centre.
    EXPECT_GT(cam_->worldToViewportPoint(obj_->transform().position() + obj_->transform().forward() * 5.f +
                                         obj_->transform().right())
                  .x,
              0.5f);
}

TEST_F(CameraTest, RayThroughViewportPointPassesThroughItsWorldPoint) {
    Ray r = cam_->viewportPointToRay({0.8f, 0.3f, 0.f});
    EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
    glm::vec3 far = cam_->viewportToWorldPoint({0.8f, 0.3f, 20.f});
    // Only directions are compared, so the test holds wherever on the line the ray starts.
    glm::vec3 toFar = glm::normalize(far - r.origin);
    expectNear(toFar, r.direction, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), cam_);
    auto* other = world().createObject("UI Camera")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam_);
    // Now the only tagged camera is disabled and the only enabled one has no tag, so neither
    // qualifies.
    cam_->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    world().destroy(&other->gameObject());
    // Destruction is put off until the flush, so main() is asked only after it.
    world().flushDestroyed();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SceneFieldsAreRead) {
    auto* c = world().createObject("Cam")->addComponent<Camera>();
    ObjectBuilder::configure(
        *c,
        nlohmann::json::parse(
            R"({"fieldOfView":35,"near":0.1,"far":50,"clearColor":[0.1,0.2,0.3],"depth":2,"viewport":[0,0,0.5,1],"orthographic":true,"orthographicSize":3})"));
    EXPECT_FLOAT_EQ(c->fieldOfView(), 35.f);
    EXPECT_FLOAT_EQ(c->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(c->farClipPlane, 50.f);
    // Three numbers in the data give an opaque colour: the alpha becomes 1.
    EXPECT_EQ(c->clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_FLOAT_EQ(c->depth, 2.f);
    // Half of the 1280 pixels is 640, so the aspect follows the viewport rectangle and not the
    // whole screen.
    EXPECT_FLOAT_EQ(c->aspect(), 640.f / 720.f);
    EXPECT_TRUE(c->orthographic);
    EXPECT_FLOAT_EQ(c->orthographicSize, 3.f);
}
