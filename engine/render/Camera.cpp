/*
 * Keeps a shared list of enabled cameras and converts points between world, viewport and screen
 * space. Enabling and disabling maintain the list, which main() and allCameras() filter on each
 * call. The pixel rectangle gives the aspect ratio, and that feeds both the projection matrix and
 * the point conversions. The conversions work from position, rotation and field of view directly
 * instead of using the matrices, so a change to the projection has to be made in both places.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Camera*>& enabledCameras() {
    static auto* cams = new std::vector<Camera*>(); // outlives every camera
    return *cams;
}
} // namespace

Camera::Camera() = default;

// The list holds raw pointers, so a camera must leave it before its memory goes. Erasing one that
// onDisable() already removed does nothing.
Camera::~Camera() {
    std::erase(enabledCameras(), this);
}

void Camera::onEnable() {
    auto& cams = enabledCameras();
    // Keeps a camera enabled twice from appearing twice in allCameras().
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::onDisable() {
    std::erase(enabledCameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth stay in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::setFieldOfView(float degrees) {
    // The limits keep the tangent of half the angle above zero and finite; the projection and
    // worldToViewportPoint() divide by it.
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.f);
}

glm::vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    glm::vec4 v = glm::clamp(viewport, glm::vec4(0.f), glm::vec4(1.f));
    // The one-pixel minimum keeps aspect() and screenToViewportPoint() from dividing by zero. A
    // 1920x1080 window with viewport (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080).
    return {v.x * w, v.y * h, std::max(v.z * w, 1.f), std::max(v.w * h, 1.f)};
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera's frame without scale; then +Z forward becomes -Z for OpenGL.
    glm::mat4 frame = glm::mat4_cast(transform().rotation());
    frame[3] = glm::vec4(transform().position(), 1.f);
    // The flip is applied after the inverse, in camera space: a point 5 units ahead ends at z =
    // -5.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(frame);
}

glm::mat4 Camera::projectionMatrix() const {
    // Near and far both set to 0 become 0.0001 and 0.0011, so the depth range is not empty.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), n, f);
}

glm::vec3 Camera::viewportToLocal(const glm::vec3& v) const {
    float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // The offset grows with distance: at 90 degrees and aspect 1, (1, 0.5, 10) gives (10, 0, 10).
    return {nx * t * aspect() * v.z, ny * t * v.z, v.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
    return transform().position() + transform().rotation() * viewportToLocal(v);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& p) const {
    glm::vec3 local = glm::inverse(transform().rotation()) * (p - transform().position());
    float z = local.z;
    if (orthographic)
        return {(local.x / (orthographicSize * aspect()) + 1.f) * 0.5f,
                (local.y / orthographicSize + 1.f) * 0.5f, z};
    float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point in the camera's plane has no image; keep the sign so callers can tell.
    float d = std::abs(z) < 1e-12f ? 1e-12f : z;
    // Behind the camera d is negative, which mirrors x and y, so check z before using them.
    return {(local.x / (t * aspect() * d) + 1.f) * 0.5f, (local.y / (t * d) + 1.f) * 0.5f, z};
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 r = pixelRect();
    return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& v) const {
    glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& p) const {
    return viewportToScreenPoint(worldToViewportPoint(p));
}

Ray Camera::viewportPointToRay(const glm::vec3& v) const {
    const glm::quat rot = transform().rotation();
    if (orthographic) {
        glm::vec3 local = viewportToLocal({v.x, v.y, nearClipPlane});
        return {transform().position() + rot * local, rot * glm::vec3(0, 0, 1)};
    }
    glm::vec3 dir = glm::normalize(rot * viewportToLocal({v.x, v.y, 1.f}));
    // Dividing by the cosine to the forward axis starts the ray on the near plane: 60 degrees off
    // axis, a near of 0.3 becomes 0.6 along the ray.
    glm::vec3 origin = transform().position() +
                       dir * (nearClipPlane / std::max(glm::dot(dir, rot * glm::vec3(0, 0, 1)), 1e-6f));
    return {origin, dir};
}

Ray Camera::screenPointToRay(const glm::vec3& s) const {
    return viewportPointToRay(screenToViewportPoint(s));
}

void Camera::declareFields(SceneFields& f) {
    f.add("fieldOfView", fieldOfView_, 60.f);
    f.add("near", nearClipPlane, 0.3f);
    f.add("far", farClipPlane, 1000.f);
    f.addColor("clearColor", clearColor, glm::vec4(0.19f, 0.30f, 0.47f, 1.f));
    // Several words share a flag: "skybox" clears like "color", and "nothing" equals "none".
    f.add("clearFlags", clearFlags, ClearFlags::Color,
          {{"color", ClearFlags::Color},
           {"skybox", ClearFlags::Color},
           {"depth", ClearFlags::Depth},
           {"none", ClearFlags::None},
           {"nothing", ClearFlags::None}});
    f.add("depth", depth, 0.f);
    f.add("viewport", viewport, glm::vec4(0.f, 0.f, 1.f, 1.f)); // normalised x, y, w, h
    f.add("orthographic", orthographic, false);
    f.add("orthographicSize", orthographicSize, 5.f);
    f.add("cullingMask", cullingMask, -1);
}

void Camera::configure(const SceneData&) {
    // declareFields() binds fieldOfView_ itself, bypassing the clamp, so the value goes through
    // the setter here.
    setFieldOfView(fieldOfView_);
}

} // namespace engine
