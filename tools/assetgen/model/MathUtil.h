// Small maths helpers shared by the fencer model generator.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace assetgen {

// Rotation from Euler angles in degrees: x = pitch (leans +Y towards +Z),
// y = yaw (turns +Z towards +X), z = roll. Applied roll, then pitch, then yaw.
glm::quat eulerDegrees(const glm::vec3& degrees);

// Ease-in-out weight for a key segment, 0 at s = 0 and 1 at s = 1.
float smooth01(float s);

// World rotation of a bone whose rest axis is -Y (it points at its child along -Y):
// after the rotation -Y lies along `direction` and +Z lies as close as possible to `front`.
glm::quat boneRotation(const glm::vec3& direction, const glm::vec3& front);

// Knee or elbow position of a two-segment chain from `root` to `target` with the given
// segment lengths, bent towards `pole`. A target out of reach is moved onto the reachable
// sphere; `reached` reports whether it was within reach.
glm::vec3 solveTwoBone(const glm::vec3& root, glm::vec3& target, float upper, float lower,
                       const glm::vec3& pole, bool& reached);

} // namespace assetgen
