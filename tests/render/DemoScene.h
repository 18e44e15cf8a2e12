/*
 * Builds a complete small scene in a given world, with camera, lights, props, two skinned figures
 * and a spark effect, using no asset files. build is the entry point: it places the props through
 * prop and material, makes each figure with fencer, poses both, and returns pointers to the parts
 * a caller may want to drive. The objects belong to the world, so those pointers are good only as
 * long as it keeps them. A figure has to be built completely before it is posed, because its bind
 * matrices are taken from the rest pose.
 */
#pragma once

// A small lit fight-like scene built in code for the screenshot test and the render
// benchmark: a bright piste in a darker hall, a few props, two skinned fencer figures
// with swords, score lamps and a spark effect.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace demo {

// Makes a new material on each call, so recolouring one prop leaves the others alone.
inline std::shared_ptr<engine::Material> material(glm::vec4 color,
                                                  engine::ShaderKind kind = engine::ShaderKind::Lit) {
    auto m = std::make_shared<engine::Material>("demo", kind);
    m->color = color;
    return m;
}

// The shape is a name that Mesh::primitive knows. The object has no parent, so position and scale
// are those of the world.
inline engine::MeshRenderer* prop(engine::World& w, const char* name, const char* shape, glm::vec3 pos,
                                  glm::vec3 scale, std::shared_ptr<engine::Material> m) {
    auto* o = w.createObject(name);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::primitive(shape);
    r->setMaterial(std::move(m));
    return r;
}

// A fencer figure: 6 bones (hips, chest, head, arm, forearm, blade) and one skinned mesh
// of capsules and spheres, each part following one bone.
struct Fencer {
    engine::GameObject* root = nullptr;
    engine::SkinnedMeshRenderer* skin = nullptr;
    // The index is the joint number stored in the mesh, and pose picks bones by it, so the order
    // must not change.
    std::vector<engine::GameObject*> bones;
};

// Builds the figure in three steps that depend on each other: the bone objects, then one mesh with
// a joint number on each vertex, then the renderer that ties the two together through bind
// matrices. The facing is a turn about the vertical axis in degrees.
inline Fencer fencer(engine::World& w, const char* name, glm::vec3 pos, float facing, glm::vec4 suit) {
    using engine::Mesh;
    Fencer f;
    f.root = w.createObject(name);
    f.root->transform().setPosition(pos);
    f.root->transform().setEulerAngles({0.f, facing, 0.f});
    f.root->addComponent<engine::ShadowCaster>();
    // Bone rest positions in the root's space.
    const glm::vec3 rest[6] = {{0, 0.95f, 0},        {0, 1.3f, 0},         {0, 1.68f, 0},
                               {0.2f, 1.45f, 0.05f}, {0.2f, 1.42f, 0.35f}, {0.2f, 1.42f, 0.62f}};
    // A parent must stand before its children, since the loop looks it up in the bones made so
    // far. The chest (1) hangs from the hips (0) and carries head (2) and arm (3); forearm (4) and
    // blade (5) continue the arm. -1 means the root itself.
    const int parent[6] = {-1, 0, 1, 1, 3, 4};
    for (int i = 0; i < 6; ++i) {
        engine::Transform* p =
            parent[i] < 0 ? &f.root->transform() : &f.bones[static_cast<std::size_t>(parent[i])]->transform();
        auto* b = w.createObject("Bone00" + std::to_string(i), p);
        // setPosition takes a world position, so the rest point is brought out of the root's space
        // first and the parent bone's offset needs no subtracting.
        b->transform().setPosition(f.root->transform().transformPoint(rest[i]));
        f.bones.push_back(b);
    }
    auto mesh = std::make_shared<Mesh>(std::string(name) + "Mesh");
    std::vector<glm::uvec4> joints;
    // Appends a shape and ties its new vertices to one bone. resize fills only the entries it
    // adds, so the joints of earlier parts stay as they were; it must therefore run right after
    // each append.
    auto part = [&](const std::shared_ptr<Mesh>& shape, glm::mat4 m, unsigned bone) {
        mesh->append(*shape, m);
        joints.resize(mesh->positions.size(), glm::uvec4(bone, 0, 0, 0));
    };
    // The factors apply from the right: a part is scaled about its own centre, then turned, then
    // moved into place.
    auto at = [](glm::vec3 p, glm::vec3 s, glm::vec3 rotDeg = glm::vec3(0)) {
        glm::mat4 m = glm::translate(glm::mat4(1.f), p);
        m = m * glm::mat4_cast(engine::Transform::eulerToQuat(rotDeg));
        return glm::scale(m, s);
    };
    auto capsule = Mesh::createCapsule(0.5f, 2.f, 12, 4);
    auto sphere = Mesh::createSphere(0.5f, 14, 10);
    auto cube = Mesh::createCube();
    part(capsule, at({-0.12f, 0.5f, 0}, {0.16f, 0.47f, 0.16f}), 0); // legs
    part(capsule, at({0.12f, 0.5f, 0.05f}, {0.16f, 0.47f, 0.16f}), 0);
    part(capsule, at({0, 1.2f, 0}, {0.36f, 0.32f, 0.24f}), 1);                  // jacket
    part(sphere, at({0, 1.7f, 0.02f}, {0.24f, 0.28f, 0.26f}), 2);               // mask
    // A capsule stands along y; the 90 degrees about x lay it along z, the way the arm reaches.
    part(capsule, at({0.2f, 1.45f, 0.2f}, {0.1f, 0.17f, 0.1f}, {90, 0, 0}), 3); // arm
    part(capsule, at({0.2f, 1.42f, 0.45f}, {0.09f, 0.14f, 0.09f}, {90, 0, 0}), 4);
    part(cube, at({0.2f, 1.42f, 0.95f}, {0.015f, 0.015f, 0.75f}), 5); // blade
    // The whole figure wears a single material, so no division into submeshes is kept.
    mesh->submeshes.clear();
    mesh->joints = joints;
    // Joints and weights need one entry per vertex. The full weight on the first joint makes each
    // part follow its bone rigidly, with no blending at the seams.
    mesh->weights.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 0));
    // Done after the last part is in, so that the bounds take in the blade as well.
    mesh->recalculateBounds();
    mesh->markChanged();

    auto* body = w.createObject("Body", &f.root->transform());
    f.skin = body->addComponent<engine::SkinnedMeshRenderer>();
    f.skin->mesh = mesh;
    f.skin->setMaterial(material(suit));
    // The bones and the bind matrices below go in the same order as the joint numbers passed to
    // part. A bind matrix takes a vertex from the body's space into its bone's rest space, so it
    // must be computed before pose turns a bone; otherwise the bent stance would count as the rest
    // pose.
    for (auto* b : f.bones)
        f.skin->bones.emplace_back(b);
    // Bind matrices in the body's space (the body sits at the root with no offset).
    for (auto* b : f.bones)
        f.skin->inverseBindMatrices.push_back(
            glm::inverse(body->transform().worldToLocalMatrix() * b->transform().localToWorldMatrix()));
    return f;
}

// Poses the fencers a little: knees bent, arm raised by `t` (0..1).
inline void pose(Fencer& f, float t) {
    // Bone 1 is the chest, and turning it carries the head, arm and blade along. Angles are set,
    // not added, so a repeated call does not pile up: t = 1 gives 6 and -25 degrees, t = 0.5 gives
    // 3 and -12.5.
    f.bones[1]->transform().setLocalEulerAngles({6.f * t, 0.f, 0.f});
    f.bones[3]->transform().setLocalEulerAngles({-25.f * t, 0.f, 0.f});
}

struct Scene {
    engine::Camera* camera = nullptr;
    Fencer left, right;
    engine::ParticleSystem* sparks = nullptr;
};

// Only adds objects and clears nothing, so a second call on the same world would put a second
// scene on top of the first.
inline Scene build(engine::World& w) {
    using engine::ShaderKind;
    Scene s;
    auto* cam = w.createObject("Main Camera");
    // Camera::main() finds the camera by this tag.
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.f, 2.6f, -6.5f});
    // Looking down 14 degrees from 6.5 units away, the view's centre drops by about 1.6 and meets
    // the piste's middle at a height of about 1, near the fencers' hips.
    cam->transform().setEulerAngles({14.f, 0.f, 0.f});
    s.camera = cam->addComponent<engine::Camera>();
    s.camera->setFieldOfView(45.f);
    s.camera->clearColor = {0.11f, 0.12f, 0.16f, 1.f};

    auto* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.f, -30.f, 0.f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 0.8f;
    light->shadows = true;
    // The piste is 0.04 thick around y = 0.02, so its top is at 0.04. The extra 0.005 keeps the
    // flat shadow from sharing a plane with it and flickering.
    light->shadowPlane = 0.045f; // just above the piste's top
    auto* fill = w.createObject("Fill")->addComponent<engine::Light>();
    // Turned 175 degrees away from the sun, so it brightens the sides the sun leaves dark.
    fill->transform().setEulerAngles({20.f, 145.f, 0.f});
    fill->color = {0.62f, 0.7f, 0.85f};
    fill->intensity = 0.3f;
    auto* env = w.createObject("Environment")->addComponent<engine::RenderSettings>();
    env->values.ambient = {0.36f, 0.38f, 0.44f};
    env->values.groundAmbient = {0.22f, 0.2f, 0.2f};
    env->values.fog = true;
    // The same colour as the camera's background, so distant things fade into it without an edge.
    env->values.fogColor = {0.11f, 0.12f, 0.16f};
    // The fencers stand about 7 units from the camera, so the fog begins well behind them.
    env->values.fogStart = 12.f;
    env->values.fogEnd = 40.f;
    env->values.lightPool = {0.f, 0.f, 8.5f, 3.2f};
    env->values.lightPoolOutside = 0.6f;

    prop(w, "Floor", "plane", {0, 0, 0}, {4, 1, 4}, material({0.22f, 0.22f, 0.26f, 1}));
    prop(w, "Piste", "cube", {0, 0.02f, 0}, {14.f, 0.04f, 1.6f}, material({0.88f, 0.9f, 0.93f, 1}));
    for (float x : {-6.f, -2.f, 0.f, 2.f, 6.f})
        prop(w, "Line", "cube", {x, 0.045f, 0}, {0.04f, 0.01f, 1.6f}, material({0.25f, 0.35f, 0.75f, 1}));
    // Seats run from x = -7 to 7 in steps of 2. The fans' red repeats after three and their blue
    // after four, so no two of the eight share a colour.
    for (int i = 0; i < 8; ++i) {
        float x = -7.f + 2.f * static_cast<float>(i);
        prop(w, "Seat", "cube", {x, 0.4f, 4.5f}, {1.6f, 0.8f, 0.8f}, material({0.45f, 0.18f, 0.2f, 1}));
        prop(w, "Fan", "capsule", {x + 0.3f, 1.3f, 4.6f}, {0.4f, 0.5f, 0.4f},
             material({0.3f + 0.08f * static_cast<float>(i % 3), 0.35f,
                       0.5f - 0.05f * static_cast<float>(i % 4), 1}));
    }
    prop(w, "Scoreboard", "cube", {0, 2.4f, 6.f}, {3.f, 1.2f, 0.2f}, material({0.08f, 0.08f, 0.1f, 1}));
    // The board's front face is at z = 5.9; the lamps are centred at 5.85, so they bulge out of
    // it. Unlit keeps their colour full whatever the lights do.
    prop(w, "PlayerLamp", "sphere", {-0.9f, 2.4f, 5.85f}, {0.5f, 0.5f, 0.2f},
         material({0.1f, 1.f, 0.25f, 1}, ShaderKind::Unlit));
    prop(w, "EnemyLamp", "sphere", {0.9f, 2.4f, 5.85f}, {0.5f, 0.5f, 0.2f},
         material({1.f, 0.12f, 0.1f, 1}, ShaderKind::Unlit));
    prop(w, "Pillar", "cylinder", {-5.5f, 1.5f, 3.f}, {0.4f, 1.5f, 0.4f}, material({0.7f, 0.66f, 0.6f, 1}));
    prop(w, "Pillar", "cylinder", {5.5f, 1.5f, 3.f}, {0.4f, 1.5f, 0.4f}, material({0.7f, 0.66f, 0.6f, 1}));

    // The height of 0.04 puts the figures on top of the piste.
    s.left = fencer(w, "Player", {-1.1f, 0.04f, 0.f}, 90.f, {0.93f, 0.93f, 0.95f, 1});
    s.right = fencer(w, "Enemy", {1.1f, 0.04f, 0.f}, -90.f, {0.95f, 0.9f, 0.88f, 1});
    // Suit colours on the jackets through a second, tinted copy would need submeshes; a
    // coloured sash keeps the sides apart.
    prop(w, "PlayerSash", "cube", {-1.1f, 1.25f, 0.f}, {0.26f, 0.08f, 0.4f},
         material({0.15f, 0.4f, 0.95f, 1}));
    prop(w, "EnemySash", "cube", {1.1f, 1.25f, 0.f}, {0.26f, 0.08f, 0.4f}, material({0.9f, 0.2f, 0.2f, 1}));
    // Different amounts, so the two stances do not mirror each other.
    pose(s.left, 1.f);
    pose(s.right, 0.5f);

    auto* fx = w.createObject("Sparks");
    fx->transform().setPosition({0.f, 1.45f, 0.f});
    fx->transform().setEulerAngles({-60.f, 0.f, 0.f});
    s.sparks = fx->addComponent<engine::ParticleSystem>();
    s.sparks->kind = engine::ParticleSystem::Kind::Sparks;
    s.sparks->count = 60;
    s.sparks->speed = 3.f;
    s.sparks->lifetime = 1.5f;
    s.sparks->gravity = 2.f;
    s.sparks->spreadAngle = 50.f;
    s.sparks->size = 0.05f;
    s.sparks->endSize = 0.02f;
    s.sparks->color = {1.f, 0.95f, 0.6f, 1.f};
    // The alpha runs down to 0, so a spark fades out instead of vanishing at the end of its life.
    s.sparks->endColor = {1.f, 0.5f, 0.1f, 0.f};
    s.sparks->play();
    // Moves the effect on by 0.15 seconds, a tenth of a spark's lifetime, so that the first drawn
    // frame already shows sparks in flight.
    s.sparks->simulate(0.15f);
    return s;
}

} // namespace demo
