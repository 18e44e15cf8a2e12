#pragma once

#include "engine/core/Component.h"

// Marks the blade's collider on the bubble game's fencer. The bubbles recognise the blade
// by its "PlayerWeapon" tag; this component only names the part in the template.
class HitBubbleWeaponDetector : public engine::Component {};
