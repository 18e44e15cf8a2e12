/*
 * Shows one result condition as met or unmet by swapping sprites and the text colour on the
 * widgets of its row. Both setters call InitiateData() first, so they work whether or not awake()
 * has run, and a widget that was not found is skipped.
 */
#include "bout/_GameFinishCondition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {
// An empty path means the row's own object. A missing child and a child without a T both end as
// nullptr with a logged error.
template <class T> T* PartOf(engine::Component& row, const std::string& path) {
    engine::Transform* t = path.empty() ? &row.transform() : row.transform().find(path);
    T* c = t ? t->gameObject().getComponent<T>() : nullptr;
    if (!c)
        engine::Log::error("_GameFinishCondition: the row '" + row.gameObject().name() + "' has no '" +
                           (path.empty() ? std::string("(its own sprite)") : path) +
                           "' with the expected widget");
    return c;
}
} // namespace

void _GameFinishCondition::awake() {
    InitiateData();
}

void _GameFinishCondition::InitiateData() {
    if (initiated_) return;
    // Set before the lookups, so a row with missing parts logs its errors once and not at every
    // setter call.
    initiated_ = true;
    backGroundSprite = PartOf<engine::UISprite>(*this, "");
    conditionLabel = PartOf<engine::UILabel>(*this, "Condition_Label");
    starSprite = PartOf<engine::UISprite>(*this, "Star_Sprite");
    markSprite = PartOf<engine::UISprite>(*this, "MarkParent/Mark_Sprite");
}

void _GameFinishCondition::IsFinishSet(bool isFinish) {
    InitiateData();
    if (backGroundSprite)
        backGroundSprite->setSpriteName(isFinish ? metBackgroundSpriteName : unmetBackgroundSpriteName);
    if (starSprite) starSprite->setSpriteName(isFinish ? "new_3" : "new_4");
    if (markSprite) {
        markSprite->setSpriteName(isFinish ? "new_1" : "new_2");
        // Called after the name change, since the size is taken from the sprite in use.
        markSprite->makePixelPerfect();
    }
    if (conditionLabel) conditionLabel->setColor(isFinish ? winColor : loseColor);
}

void _GameFinishCondition::SetDescription(const std::string& text) {
    InitiateData();
    if (conditionLabel) conditionLabel->setText(text);
}
