#pragma once

#include "framework/MVC_View.h"

#include "engine/core/Object.h"

#include <array>
#include <memory>

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
class UITexture;
} // namespace engine

class CountChange;
class NewsController;

// What the city map draws for the shown city (background, name picture with its flag, map
// picture, tab mark), the gold and diamond counts of the top bar and the news line that
// scrolls across the top of the map at intervals.
class GameMenuView : public MVC_View {
public:
    void InitiateName() override;

    // Finds the objects under the interface root and keeps the news source.
    void InitiateData(engine::Transform* UIRoot, NewsController* news, engine::Component* controller);
    void BackGroundShow(int cityName);
    void ChangeCity(int CityID);
    void ChangeGold(int gold);
    void ChangeDiamond(int Diamond);
    void UpdateUpperData();
    void UpdateDataDynamic(int current, int target);
    // The news line's step; the controller calls it every frame.
    void ViewUpdate();
    void NewsStart();

    engine::Ref<engine::UITexture> cityTexture;
    engine::Transform* cityTextureTransform = nullptr;
    std::array<engine::GameObject*, 9> tabMarks{};
    engine::Ref<engine::UITexture> backgroundTexture;
    engine::Ref<engine::UISprite> cityNameSprite;
    engine::Ref<engine::UISprite> flagSprite;
    engine::Ref<engine::UILabel> goldLabel;
    engine::Ref<engine::UILabel> DiamondLabel;
    engine::Ref<CountChange> cashChange;
    int curDiamond = 0;
    int curCash = 0;
    bool showNews = false;
    engine::Transform* newsTrans = nullptr;
    engine::Ref<engine::UILabel> newsLabel;
    float newsWide = 0.f;
    bool isNewsMoved = false;
    float rollSpeed = 0.25f;
    float newsTime = 0.f;
    float newsPeriod = 20.f;
    float firstNewsTime = 4.f;
    bool hasPlayFirstNews = false;
    NewsController* news = nullptr;
    int charWidthRatio = 10;
};
