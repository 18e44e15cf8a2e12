// Each screen of the game, brought to a moment a player sees, is laid out again at window
// sizes from 800×600 (4:3) to 3440×1440 (21:9): every visible widget's rectangle, cut to the
// clipping panels above it, must lie inside the window.
#include "bout/FightView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UIWidget.h"
#include "framework/GameData.h"
#include "framework/GameMode.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"
#include "tests/harness/CaseName.h"
#include "tests/harness/ReturningPlayerTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr glm::ivec2 kWindows[] = {{800, 600},   {1024, 768},  {1280, 720},  {1920, 1080},
                                   {2560, 1080}, {3440, 1440}, {3840, 2160}, {1280, 1024}};

// The screen rectangle (xmin, ymin, xmax, ymax) of a widget, cut to every clipping panel
// above it; empty (xmin > xmax) when nothing of it is drawn.
glm::vec4 drawnRect(const engine::UIWidget& w) {
    glm::vec4 r = w.screenBounds();
    for (const engine::Transform* t = &w.transform(); t; t = t->parent()) {
        auto* panel = t->gameObject().getComponent<engine::UIPanel>();
        if (!panel || panel->clipping() != engine::UIPanel::Clipping::Rect) continue;
        glm::vec4 c = panel->clipBounds();
        glm::mat4 m = engine::UISpace::toVirtual(*t);
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 corner :
             {glm::vec2(c.x, c.y), glm::vec2(c.z, c.w), glm::vec2(c.x, c.w), glm::vec2(c.z, c.y)}) {
            glm::vec2 s = engine::UISpace::virtualToScreen(*t, glm::vec2(m * glm::vec4(corner, 0.f, 1.f)));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        r = glm::vec4(glm::max(glm::vec2(r), lo), glm::min(glm::vec2(r.z, r.w), hi));
    }
    return r;
}

// Every visible widget of every interface root that is drawn partly outside the window, or
// wholly outside but within a window's width or height of it (a control pushed off the
// edge), or, for a backdrop that covers the window, fails to cover it; one line each.
std::vector<std::string> widgetsOutside(engine::World& world) {
    std::vector<std::string> out;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    constexpr float kSlack = 1.f; // a pixel of rounding
    for (engine::GameObject* top : world.allRoots()) {
        for (engine::UIWidget* widget : top->getComponentsInChildren<engine::UIWidget>()) {
            if (!widget->isVisible() || !engine::UISpace::rootOf(widget->transform())) continue;
            if (widget->width() <= 0.f || widget->height() <= 0.f) continue;
            glm::vec4 r = drawnRect(*widget);
            if (r.x > r.z || r.y > r.w) continue; // clipped away entirely
            // A backdrop scaled to cover the window bleeds past it on purpose, but must cover it.
            auto* anchor = widget->gameObject().getComponent<engine::UIAnchor>();
            if (anchor && anchor->fill() == engine::UIAnchor::Fill::Cover) {
                if (r.x <= kSlack && r.y <= kSlack && r.z >= w - kSlack && r.w >= h - kSlack) continue;
            } else if (r.x >= -kSlack && r.y >= -kSlack && r.z <= w + kSlack && r.w <= h + kSlack) {
                continue;
            } else if (r.z < -w || r.x > 2.f * w || r.w < -h || r.y > 2.f * h) {
                continue; // parked far off screen while hidden (the menus park content thousands of pixels
                          // away)
            }
            std::ostringstream line;
            line << engine::UISpace::pathOf(widget->gameObject()) << " at (" << r.x << ", " << r.y << ")-("
                 << r.z << ", " << r.w << ")";
            out.push_back(line.str());
        }
    }
    return out;
}

struct Moment {
    std::string what;
    std::string scene;
    GameMode mode = GameMode::Regular;
    // Brings the scene to the moment, at 1280×720; false when it cannot.
    std::function<bool(ScenarioHarness&)> reach;
    // An object that is on screen at that moment (the panel the moment is about).
    std::string shows;
};

std::ostream& operator<<(std::ostream& os, const Moment& m) {
    return os << m.what;
}

FightView* View() {
    return MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
}
bool Fencing(ScenarioHarness& h) {
    auto* timer = h.component<MyTimer>("Main Camera");
    return timer && h.stepUntil([timer] { return !timer->isPause; }, 900);
}

// Waits for the screen to settle, then taps each control in turn (false when one is missing).
std::function<bool(ScenarioHarness&)> Tapped(std::vector<std::string> paths) {
    return [paths](ScenarioHarness& h) {
        h.step(60);
        for (const auto& path : paths) {
            if (!h.click(path)) return false;
            h.step(60);
        }
        return true;
    };
}

bool Settled(ScenarioHarness& h) {
    h.step(180);
    return true;
}
bool Paused(ScenarioHarness& h) {
    return Fencing(h) && h.click("UI Root/Upper_Panel/Pause_Button") && (h.step(60), true);
}
bool Won(ScenarioHarness& h) {
    if (!Fencing(h) || !View()) return false;
    View()->Win(120, 3);
    h.step(120);
    return true;
}
bool RankingWon(ScenarioHarness& h) {
    if (!Fencing(h) || !View()) return false;
    View()->RankingResultShow(true, 5);
    h.step(60);
    return true;
}
bool BracketShown(ScenarioHarness& h) {
    if (!h.stepUntil([&h] { return h.find("UI Root/Championship_Panel") != nullptr; }, 600)) return false;
    h.step(60); // the panel's opening tween
    return true;
}
bool QuitAsked(ScenarioHarness& h) {
    h.step(60);
    h.tapKey(engine::kBackKey);
    h.step(60);
    return true;
}

const Moment kMoments[] = {
    {"main menu", "MainMenuScene", GameMode::Regular, Settled, "Play_Button"},
    {"settings", "MainMenuScene", GameMode::Regular, Tapped({"UI Root/MainMenu_Panel/Setting_Button"}),
     "SettingBackGround_Sprite"},
    {"daily login", "MainMenuScene", GameMode::Regular, Tapped({"UI Root/MainMenu_Panel/DailyLogin_Button"}),
     "DailyLogin_Sprite"},
    {"ranking ladder", "MainMenuScene", GameMode::Regular, Tapped({"UI Root/MainMenu_Panel/Ranking_Button"}),
     "Ranking_Parent"},
    {"sale offer", "MainMenuScene", GameMode::Regular, Tapped({"UI Root/MainMenu_Panel/Sale_Button"}),
     "Sale_Panel"},
    {"mini-game club", "MainMenuScene", GameMode::Regular, Tapped({"UI Root/MainMenu_Panel/Club_Button"}),
     "MiniGame_Parent"},
    {"quit panel", "MainMenuScene", GameMode::Regular, QuitAsked, "Exit_Panel"},
    {"city map", "GameMenuScene", GameMode::Regular, Settled, "CityChangeMenu"},
    {"level panel", "GameMenuScene", GameMode::Regular,
     Tapped({"UI Root/GameMenu/CityChangeMenu/LevelButton_Parent/Level_1"}), "Information_Sprite"},
    {"shop", "GameMenuScene", GameMode::Regular,
     Tapped({"UI Root/GameMenu/UpperUI/DataShow/CashToShop_Button"}), "Shop_Panel"},
    {"equipment", "EquipmentScene", GameMode::Regular, Settled, "EquipmentBackBord_Sprite"},
    {"guided first bout", "GuideScene", GameMode::Regular, Settled, "Player_Control_Panel"},
    {"bout HUD while fencing", "FightingScene", GameMode::Regular, Fencing, "Player_Control_Panel"},
    {"pause panel", "FightingScene", GameMode::Regular, Paused, "Pause_Sprite"},
    {"result screen", "FightingScene", GameMode::Regular, Won, "NormalGameFinish_Sprite"},
    {"ranking result", "FightingScene", GameMode::Ranking, RankingWon, "RankingFinish_Sprite"},
    {"championship bracket", "FightingScene", GameMode::ChampionShip, BracketShown, "Championship_Panel"},
    {"bubble game", "HitBubblesGame", GameMode::Regular, Settled, "GameUI"},
    {"reaction game", "ReactionGame", GameMode::Regular, Settled, "GameUI"},
};

class WindowShape : public ReturningPlayerTest<::testing::TestWithParam<Moment>> {
protected:
    // A player of earlier days, so that the daily login and the ranking ladder are there.
    WindowShape() : ReturningPlayerTest({.rated = true, .earlierDays = true}) {}
    void TearDown() override {
        ReturningPlayerTest::TearDown();
        engine::Screen::setSize(1280, 720);
    }
};

TEST_P(WindowShape, EveryVisibleWidgetLiesInsideTheWindow) {
    const Moment& m = GetParam();
    engine::Screen::setSize(1280, 720);
    GameData::gameMode = m.mode;
    GameData::CurCityID = 1;
    GameData::Level = m.mode == GameMode::ChampionShip ? 6 : 1; // the championship is level 6
    if (m.mode == GameMode::Ranking) GameData::rankingLevel = 100;
    ASSERT_TRUE(BootInto(m.scene, 900)) << "never reached " << m.scene;
    ASSERT_TRUE(m.reach(h)) << "could not bring " << m.scene << " to the " << m.what;
    ASSERT_NE(h.find(m.shows), nullptr) << m.shows << " is not on screen at the " << m.what;

    for (glm::ivec2 size : kWindows) {
        engine::Screen::setSize(size.x, size.y);
        h.step(2);
        std::vector<std::string> outside = widgetsOutside(h.world());
        std::string list;
        for (const auto& line : outside)
            list += "\n  " + line;
        EXPECT_TRUE(outside.empty()) << m.what << " at " << size.x << "x" << size.y << ":" << list;
    }
    // Back at the first shape, the layout is the one it started from.
    engine::Screen::setSize(1280, 720);
    h.step(2);
    EXPECT_TRUE(widgetsOutside(h.world()).empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowShape, ::testing::ValuesIn(kMoments), NameByWhat());

} // namespace
