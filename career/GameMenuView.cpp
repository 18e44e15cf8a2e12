/*
 * Finds the city map's interface objects under one root, then repaints them when the shown city,
 * the gold, the diamonds or the news line changes. InitiateData has to run first, because the
 * drawing methods work through the references it stores; a part it could not find is skipped when
 * drawing. The news line alternates between two states driven by ViewUpdate: waiting, while
 * newsTime adds up until NewsStart fetches a text from the NewsController, and rolling, while the
 * label moves left until its whole width has passed.
 */
#include "career/GameMenuView.h"

#include "career/NewsController.h"
#include "data/PlayerPrefsManager.h"
#include "framework/CityName.h"
#include "framework/CountChange.h"
#include "framework/MVCName.h"
#include "framework/ResourcesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

#include <string>

namespace {
// A missing root, path or component gives one logged error and nullptr, so a caller can store the
// result in a Ref without a check of its own.
template <class T> T* PartAt(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->find(path) : nullptr;
    T* part = t ? t->gameObject().getComponent<T>() : nullptr;
    if (!part) engine::Log::error("GameMenuView: the map has no '" + path + "'");
    return part;
}

// Walks the whole subtree, because a child switched off on its own would stay hidden if just the
// parent were activated.
void SetActiveWithChildren(engine::GameObject* object, bool active) {
    if (!object) return;
    object->setActive(active);
    for (engine::Transform* child : object->transform().children())
        SetActiveWithChildren(&child->gameObject(), active);
}

void SetLocalX(engine::Transform& t, float x) {
    glm::vec3 p = t.localPosition();
    p.x = x;
    t.setLocalPosition(p);
}

// Cities 8 and 9 borrow city 1's map picture and flag.
int PictureCity(int city) {
    return city >= 8 ? 1 : city;
}
} // namespace

void GameMenuView::InitiateName() {
    _name = MVCName::GameMenu;
}

void GameMenuView::InitiateData(engine::Transform* UIRoot, NewsController* newsController,
                                engine::Component*) {
    cityTexture.reset(PartAt<engine::UITexture>(UIRoot, "CityChangeMenu/City_Texture"));
    cityTextureTransform = cityTexture ? &cityTexture->transform() : nullptr;
    cityNameSprite.reset(PartAt<engine::UISprite>(UIRoot, "CityChangeMenu/CityName_Sprite"));
    flagSprite.reset(PartAt<engine::UISprite>(UIRoot, "CityChangeMenu/CityName_Sprite/Flag_Sprite"));
    for (int k = 1; k <= 9; ++k) {
        // A tab without a mark leaves nullptr in its slot, which SetActiveWithChildren ignores
        // later.
        engine::Transform* mark =
            UIRoot ? UIRoot->find("CityChangeMenu/Tabs_Parent/Tabs_" + std::to_string(k) + "/Select_Sprite")
                   : nullptr;
        tabMarks[static_cast<std::size_t>(k - 1)] = mark ? &mark->gameObject() : nullptr;
    }
    goldLabel.reset(PartAt<engine::UILabel>(UIRoot, "UpperUI/DataShow/Gold/Gold_Label"));
    cashChange.reset(PartAt<CountChange>(UIRoot, "UpperUI/DataShow/Gold/Gold_Label"));
    DiamondLabel.reset(PartAt<engine::UILabel>(UIRoot, "UpperUI/DataShow/Diamond/Diamond_Label"));
    newsLabel.reset(PartAt<engine::UILabel>(UIRoot, "News_Panel/News_Label"));
    newsTrans = newsLabel ? &newsLabel->transform() : nullptr;
    backgroundTexture.reset(PartAt<engine::UITexture>(UIRoot, "BackGroundParent/BackGround_Texture"));
    newsWide = newsLabel ? newsLabel->width() : 0.f;
    news = newsController;
}

void GameMenuView::BackGroundShow(int city) {
    const std::string name(CityNameText(city));
    // Without a name there is no texture or sprite to ask for, so the city drawn before stays, tab
    // mark included.
    if (name.empty()) return;
    if (engine::UITexture* background = backgroundTexture.get())
        background->setTexture(ResourcesManager::TexturePath + name);
    if (engine::UISprite* label = cityNameSprite.get()) {
        label->setSpriteName(name + "_Label");
        label->makePixelPerfect();
        SetLocalX(label->transform(), city == 6 || city == 8 ? -20.f : 0.f);
    }
    if (engine::UISprite* flag = flagSprite.get()) {
        flag->setSpriteName("Map_" + std::string(CityNameText(PictureCity(city))));
        flag->makePixelPerfect();
        // The flag hangs under the name sprite and sits 30 units beyond half the name's width: a
        // name 180 wide puts it at x = 120. The name sprite must already be switched to this city,
        // or the former name's width would be used; without sprite data the flag goes to x = 30.
        int nameWidth = 0;
        if (engine::UISprite* label = cityNameSprite.get())
            if (const engine::UISpriteData* data = label->spriteData()) nameWidth = data->width;
        SetLocalX(flag->transform(), static_cast<float>(nameWidth / 2 + 30));
    }
    for (int k = 1; k <= 9; ++k)
        SetActiveWithChildren(tabMarks[static_cast<std::size_t>(k - 1)], k == city);
}

void GameMenuView::ChangeCity(int CityID) {
    if (engine::UITexture* picture = cityTexture.get())
        picture->setTexture(ResourcesManager::TexturePath + std::string("map") +
                            std::to_string(PictureCity(CityID)));
    // Runs after the new map picture is set, so that the replaced one no longer counts as used by
    // this texture.
    engine::Resources::current().unloadUnused();
}

void GameMenuView::ChangeGold(int gold) {
    if (engine::UILabel* label = goldLabel.get()) label->setText(std::to_string(gold));
}

void GameMenuView::ChangeDiamond(int diamond) {
    if (engine::UILabel* label = DiamondLabel.get()) label->setText(std::to_string(diamond));
}

void GameMenuView::UpdateUpperData() {
    curDiamond = PlayerPrefsManager::Diamond();
    curCash = PlayerPrefsManager::Gold();
    ChangeDiamond(curDiamond);
    ChangeGold(curCash);
}

// Lets the counter run from current to target; without one the label jumps straight to the target.
void GameMenuView::UpdateDataDynamic(int current, int target) {
    if (CountChange* counter = cashChange.get())
        counter->SetTargetValue(current, target);
    else
        ChangeGold(target);
}

void GameMenuView::ViewUpdate() {
    if (!showNews) return;
    if (isNewsMoved) {
        if (!newsTrans) return;
        glm::vec3 p = newsTrans->position();
        // Scaling by the frame time keeps the speed the same at any frame rate. The step is in
        // world units, while the end test below uses local units, the ones newsWide is measured
        // in.
        p.x -= rollSpeed * engine::Time::deltaTime();
        newsTrans->setPosition(p);
        if (newsTrans->localPosition().x < -newsWide) {
            isNewsMoved = false;
            newsTime = 0.f;
        }
        return;
    }
    newsTime += engine::Time::deltaTime();
    // With the default values the first line comes after 4 seconds and later ones 20 seconds after
    // the previous line has rolled out. The flag is set even if NewsStart found no text, so the
    // next try waits the long period too.
    if (newsTime > (hasPlayFirstNews ? newsPeriod : firstNewsTime)) {
        NewsStart();
        hasPlayFirstNews = true;
    }
}

void GameMenuView::NewsStart() {
    newsTime = 0.f;
    engine::UILabel* label = newsLabel.get();
    const std::string text = news ? news->NewsChoice() : std::string();
    // Nothing to tell: the ticker stays empty until the next turn.
    if (!label || text.empty()) return;
    label->setText(text);
    // Colour tags are not drawn, so they must not widen the label. Thirty visible characters at a
    // ratio of 10 give 300; the line then starts at local x = 300 and ends its roll below -300.
    label->setWidth(static_cast<float>(engine::UILabel::stripColorTags(text).size() *
                                       static_cast<std::size_t>(charWidthRatio)));
    newsWide = label->width();
    label->transform().setLocalPosition(glm::vec3(newsWide, 0.f, 0.f));
    isNewsMoved = true;
}
