#pragma once

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// A view into the scene ("Camera"). It looks along its transform's forward axis (+Z of
// the object) with +Y up and +X to the right of the picture.
//
// Coordinates: viewport points have x, y in 0..1 from the bottom left of the camera's
// rectangle and z = distance in front of the camera along its forward axis; screen
// points are the same in pixels of the whole window (bottom-left origin).
//
// Scene fields: "fieldOfView" (vertical, degrees), "near", "far", "clearColor",
// "clearFlags" ("color" | "depth" | "none"), "depth" (draw order), "viewport" [x,y,w,h]
// normalised, "orthographic", "orthographicSize" (half the visible height), "cullingMask".
class Camera : public Component {
public:
    enum class ClearFlags { Color, Depth, None };

    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera"; nullptr when there is none.
    static Camera* main();
    // Enabled cameras, in draw order (lower depth first).
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};
    ClearFlags clearFlags = ClearFlags::Color;
    float depth = 0.f;
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f}; // normalised x, y, w, h
    bool orthographic = false;
    float orthographicSize = 5.f;
    int cullingMask = -1; // bit per layer

    // The camera's rectangle on the screen in pixels (x, y from the bottom left, w, h).
    glm::vec4 pixelRect() const;
    float aspect() const;

    glm::mat4 viewMatrix() const;       // world -> eye space (OpenGL conventions, looking down -Z)
    glm::mat4 projectionMatrix() const; // eye -> clip space
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 viewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& worldPoint) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& worldPoint) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& screenPoint) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& viewportPoint) const;
    Ray viewportPointToRay(const glm::vec3& viewportPoint) const;
    Ray screenPointToRay(const glm::vec3& screenPoint) const;

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void onEnable() override;
    void onDisable() override;

private:
    // Camera-space offset (right, up, forward) of a viewport point.
    glm::vec3 viewportToLocal(const glm::vec3& v) const;

    float fieldOfView_ = 60.f;
};

} // namespace engine
