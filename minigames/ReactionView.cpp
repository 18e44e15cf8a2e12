/*
 * Draws the reaction game's state and decides none of it. InitiateData looks up the parts under
 * "GameUI" and hides the icon and markers, so it has to come before the other calls have a visible
 * effect. After that the setters write labels and sprites, and ShowMarker runs one timed routine
 * per marker, tracked by id in routines_. A part that was not found is skipped.
 */
#include "minigames/ReactionView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/MVCName.h"

#include <string>

namespace {
engine::GameObject* Find(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->find(path) : nullptr;
    if (!t) engine::Log::error("ReactionView: no object '" + path + "'");
    return t ? &t->gameObject() : nullptr;
}
// Null can mean a missing object or one without the component; only the missing object is logged.
template <class T> T* FindPart(engine::Transform* root, const std::string& path) {
    engine::GameObject* g = Find(root, path);
    return g ? g->getComponent<T>() : nullptr;
}
} // namespace

const char* ReactionView::IconSpriteName(int index) {
    static const char* const names[] = {"game_gongji_2", "game_fangyu_2", "game_gongji_2_1",
                                        "game_fangyu_2_1"};
    // An index outside 0 to 3 falls back to the attack icon.
    return index >= 0 && index < 4 ? names[index] : names[0];
}

void ReactionView::InitiateName() {
    _name = MVCName::Reaction;
}

void ReactionView::InitiateData(engine::Transform* root) {
    engine::GameObject* ui = Find(root, "GameUI");
    engine::Transform* gameUI = ui ? &ui->transform() : nullptr;
    scoreLabel = FindPart<engine::UILabel>(gameUI, "Score_Sprite/Label");
    faultTimesLabel = FindPart<engine::UILabel>(gameUI, "Fault_Sprite/Label");
    missObj = Find(gameUI, "Miss_Sprite");
    Icon_Sprite = FindPart<engine::UISprite>(gameUI, "Icon_Sprite");
    goodObj = Find(gameUI, "Good_Sprite");
    CriticalObj = Find(gameUI, "Critical_Sprite");
    for (engine::GameObject* g : {missObj, goodObj, CriticalObj})
        if (g) g->setActive(false);
    IconShowControll(false);
}

void ReactionView::SetFaultTimes(int n) {
    if (faultTimesLabel) faultTimesLabel->setText(std::to_string(n));
}

void ReactionView::UpdateScore(int n) {
    if (scoreLabel) scoreLabel->setText(std::to_string(n));
}

// Shows the miss marker on every call, so use SetFaultTimes to change the number alone.
void ReactionView::UpdateFaultTimes(int n) {
    ShowMarker(Miss);
    SetFaultTimes(n);
}

void ReactionView::IconShowControll(bool show) {
    if (Icon_Sprite) Icon_Sprite->gameObject().setActive(show);
}

void ReactionView::IconSet(int index) {
    if (!Icon_Sprite) return;
    Icon_Sprite->setSpriteName(IconSpriteName(index));
    // Fits the widget to the sprite just chosen, so it has to follow setSpriteName.
    Icon_Sprite->makePixelPerfect();
}

engine::GameObject* ReactionView::MarkerObject(Marker marker) const {
    switch (marker) {
    case Miss:
        return missObj;
    case Good:
        return goodObj;
    default:
        return CriticalObj;
    }
}

bool ReactionView::MarkerShown(Marker marker) const {
    engine::GameObject* g = MarkerObject(marker);
    return g && g->activeSelf();
}

// Stops all three timers, the marker's own included, so showing Good again 0.3 s into its 0.5 s
// gives it a full 0.5 s more and the old timer cannot hide it early. The other two markers are
// switched off at once.
void ReactionView::ShowMarker(Marker marker) {
    for (int m = 0; m < 3; ++m) {
        auto& id = routines_[static_cast<std::size_t>(m)];
        if (id) stopRoutine(id);
        id = 0;
        if (m != marker)
            if (engine::GameObject* g = MarkerObject(static_cast<Marker>(m))) g->setActive(false);
    }
    routines_[static_cast<std::size_t>(marker)] = startRoutine(MarkerRoutine(marker));
}

engine::Routine ReactionView::MarkerRoutine(Marker marker) {
    engine::GameObject* g = MarkerObject(marker);
    if (g) g->setActive(true);
    co_await engine::WaitSeconds{missRemainingTime};
    if (g) g->setActive(false);
    // Marks the slot free, so the next ShowMarker does not stop a finished routine.
    routines_[static_cast<std::size_t>(marker)] = 0;
}
