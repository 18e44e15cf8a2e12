#pragma once

#include "framework/Void_NoneHandler.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class TweenScale;
class UISprite;
} // namespace engine

// The daily-login panel of the main menu: seven rewards, one a day, from the calendar that
// the native layer keeps (without one, the bridge reports today's reward as taken).
class DailyLoginUI : public engine::Component {
public:
    static constexpr int kDays = 7;

    struct DailyGrid {
        engine::Ref<engine::GameObject> choiceObj;
        engine::Ref<engine::GameObject> maskObj;
        engine::Ref<engine::TweenScale> tweenScale;
    };

    void declareFields(engine::SceneFields& f) override;
    void awake() override;

    void DailyLoginPanelShow(bool isShow);
    // Closes the panel; from its close button also takes the back-key handler off.
    void DailyLoginClose(bool fromButton);
    void RecieveButtonMethod();

    // What grid i shows: 0 masked (not reached), 1 today's (nothing over it), 2 claimed.
    static int GridState(int i, int bonusCount, int bonusAlreadyGot);

    // The calendar's answers (the bridge's GetBonusCount and GetBonusAlreadyGot; tests
    // put a calendar of their own here).
    static inline std::function<int()> bonusCount;
    static inline std::function<int()> bonusAlreadyGot;
    static inline std::function<void()> setBonusCount;

    std::vector<int> currencyType{1, 2, 1, 1, 2, 1, 2};
    std::vector<int> currencyValue{200, 20, 500, 800, 30, 1200, 40};
    Void_NoneHandler E_CLosePanel;

    int animationIndex = -1;
    // Grid states as last drawn (for tests and the log).
    const std::array<int, kDays>& gridStates() const { return states_; }

    // Today's index (0 to 6), or -1 once today's reward is taken.
    static int BonusCount();
    static int BonusAlreadyGot();

private:
    void InitiateData();
    void UpdateReceiveButton();
    void UpdateGrids();

    std::array<DailyGrid, kDays> dailyGrids{};
    std::array<int, kDays> states_{};
    engine::Ref<engine::UISprite> RecieveBtnSprite;
    engine::Ref<engine::TweenScale> tween;
    bool hasInitiateData = false;
    bool listenersBound_ = false;
};
