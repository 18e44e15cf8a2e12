#pragma once

#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Camera;
class GameObject;
class Material;
class Transform;
} // namespace engine

// Dresses the suit preview model in a suit: jacket and mask textures "Cloth_" and "Mask_"
// + number on the materials "ModelCloth" and "ModelMask", and that suit's weapon.
// Scene data: "weaponParent" (path below the model of the weapons' parent; each weapon
// is named by its suit number).
class DisplayControll : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void awake() override;

    void modelShow(int suitID);

    std::shared_ptr<engine::Material> ClothMaterial;
    std::shared_ptr<engine::Material> MaskMaterial;
    engine::Transform* weaponParent = nullptr;
    std::map<int, engine::GameObject*> weaponDic;
    engine::Camera* _mainCamera = nullptr;

private:
    std::string weaponParentPath_;
};
