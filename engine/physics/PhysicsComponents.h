#pragma once

namespace engine {

// Registers "BoxCollider", "SphereCollider", "CapsuleCollider" and "Rigidbody" for scene files.
void registerPhysicsComponents();

} // namespace engine
