/*
 * Picks a fencer's materials and weapon models in awake(), then applies textures and shows one
 * weapon in start(). The order matters, because start() works on the materials and the swordObj
 * list that awake() fills. The player's suit number selects both the textures and the weapon,
 * while the opponent only has a weapon chosen.
 */
#include "fencing/ClothManager.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

void ClothManager::declareFields(engine::SceneFields& f) {
    f.add("isPlayer", isPlayer, false);
    f.add("weaponParent", weaponParentPath_, std::string());
}

void ClothManager::awake() {
    if (engine::Resources::hasCurrent()) {
        engine::Resources& res = engine::Resources::current();
        maskMat = res.load<engine::Material>(isPlayer ? "Materials/PlayerMask" : "Materials/EnemyMask");
        clothMat = res.load<engine::Material>(isPlayer ? "Materials/PlayerCloth" : "Materials/EnemyCloth");
    }
    // A parent assigned beforehand takes precedence over the scene path. The path is tried first
    // and then as a name; if both fail, a warning is logged and the weapon list stays empty.
    if (!weaponParent && !weaponParentPath_.empty()) {
        weaponParent = transform().find(weaponParentPath_);
        if (!weaponParent)
            if (engine::GameObject* g = gameObject().findDescendant(weaponParentPath_))
                weaponParent = &g->transform();
        if (!weaponParent)
            engine::Log::warning("ClothManager on '" + gameObject().name() + "': no weapon parent '" +
                                 weaponParentPath_ + "'");
    }
    swordObj.clear();
    if (weaponParent)
        for (std::size_t i = 0; i < weaponParent->childCount(); ++i)
            if (engine::Transform* c = weaponParent->child(i)) swordObj.emplace_back(&c->gameObject());
}

void ClothManager::start() {
    if (isPlayer)
        SetPlayerCloth();
    else
        SetEnemyCloth();
}

// Sets the texture on the material itself, so everything that shares the material changes too.
// Suit 3 loads "Texture/Cloth_3" and "Texture/Mask_3"; a null material is skipped.
void ClothManager::ChangeClothAndMask(const std::shared_ptr<engine::Material>& ClothMat,
                                      const std::shared_ptr<engine::Material>& MaskMat, int equipmentID) {
    if (!engine::Resources::hasCurrent()) return;
    engine::Resources& res = engine::Resources::current();
    const std::string number = std::to_string(equipmentID);
    if (ClothMat) ClothMat->setMainTexture(res.load<engine::Texture>("Texture/Cloth_" + number));
    if (MaskMat) MaskMat->setMainTexture(res.load<engine::Texture>("Texture/Mask_" + number));
}

void ClothManager::ChangeWeapon(int ID) {
    const std::string name = std::to_string(ID);
    // Names are compared as text, so an ID that matches no child hides every weapon in the list.
    for (auto& ref : swordObj)
        if (engine::GameObject* g = ref.get()) g->setActive(g->name() == name);
}

void ClothManager::SetPlayerCloth() {
    const int suit = PlayerPrefsManager::CurEquipSuit();
    ChangeClothAndMask(clothMat, maskMat, suit);
    ChangeWeapon(suit);
}

void ClothManager::SetEnemyCloth() {
    ChangeWeapon(11);
}
