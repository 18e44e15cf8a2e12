/*
 * Loads the two suit materials once and then changes their main textures whenever another suit is
 * to be shown. Weapons are the children of one parent, indexed by number in awake, so awake has to
 * run before modelShow can find them. Missing materials or a missing parent are logged, and the
 * parts that are present still work.
 */
#include "economy/DisplayControll.h"

#include "economy/EconomyTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFields.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "framework/ResourcesManager.h"

void DisplayControll::declareFields(engine::SceneFields& f) {
    f.add("weaponParent", weaponParentPath_, std::string("Weapon_Parent"));
}

void DisplayControll::awake() {
    ClothMaterial = ResourcesManager::LoadMaterial("ModelCloth");
    MaskMaterial = ResourcesManager::LoadMaterial("ModelMask");
    if (!ClothMaterial || !MaskMaterial)
        engine::Log::error("DisplayControll: the materials 'ModelCloth' and 'ModelMask' are needed");
    weaponDic.clear();
    if (!weaponParent && !weaponParentPath_.empty()) {
        if (engine::GameObject* g = gameObject().findDescendant(weaponParentPath_))
            weaponParent = &g->transform();
        if (!weaponParent)
            engine::Log::warning("DisplayControll: no weapon parent '" + weaponParentPath_ +
                                 "' on the model");
    }
    if (weaponParent) {
        for (engine::Transform* child : weaponParent->children()) {
            // Piece 0 is the text before the first underscore: a child named "3" is stored under
            // 3, while "Sword_3" gives -1 and is left out. If two children share a number, the
            // later one takes the entry.
            const int number = EconomyTools::NumberInName(child->gameObject().name(), 0);
            if (number >= 0) weaponDic[number] = &child->gameObject();
        }
    }
    _mainCamera = engine::Camera::main();
}

void DisplayControll::modelShow(int suitID) {
    const std::string n = std::to_string(suitID);
    if (ClothMaterial) ClothMaterial->setMainTexture(ResourcesManager::LoadTexture("Cloth_" + n));
    if (MaskMaterial) MaskMaterial->setMainTexture(ResourcesManager::LoadTexture("Mask_" + n));
    for (auto& [key, weapon] : weaponDic)
        if (weapon) EconomyTools::SetActiveWithChildren(weapon, key == suitID);
}
