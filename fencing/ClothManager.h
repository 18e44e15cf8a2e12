#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

// Dresses a fencer model when it is created: the player's fencer in the equipped suit
// (jacket and mask textures, weapon model), the opponent's with its fixed weapon.
// Scene data: "isPlayer", "weaponParent" (path or name below this object of the parent
// of the weapon models, each named by its suit number: the five player suits and the
// opponents' weapon "11", which the model keeps after them).
class ClothManager : public engine::Component {
public:
    bool isPlayer = false;
    std::shared_ptr<engine::Material> maskMat;
    std::shared_ptr<engine::Material> clothMat;
    // Every child of the weapon parent, in order (not only the first five: the opponents'
    // weapon comes sixth).
    std::vector<engine::Ref<engine::GameObject>> swordObj;
    engine::Transform* weaponParent = nullptr;

    static void ChangeClothAndMask(const std::shared_ptr<engine::Material>& ClothMat,
                                   const std::shared_ptr<engine::Material>& MaskMat, int equipmentID);
    // Shows only the weapon model named by the number.
    void ChangeWeapon(int ID);
    void SetPlayerCloth();
    void SetEnemyCloth();

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;

private:
    std::string weaponParentPath_;
};
