/*
 * Runs the result panel through its faces: normal result, championship round, revive offer and
 * mini-game. GetFinishUI builds it hidden, and awake looks up the widgets before wiring the
 * buttons to them. The caller sets the outcome, stars, cash and revive state first, because
 * NormalPanelShow picks its path from them. That path ends in _NormalPanelShow, which fills the
 * panel and starts the star award. When the award ends it runs the stored advert handler and makes
 * home the back key's base action. canClickBtn is the shared gate that the retry, home and
 * power-up actions check.
 */
#include "bout/GameFinishUI.h"

#include "bout/BoutHooks.h"
#include "bout/_GameFinishCondition.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/ConditionDescription.h"
#include "framework/CountChange.h"
#include "framework/GameData.h"
#include "framework/ResourcesManager.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/Platform.h"

namespace {
// Seconds before the first star. The wait stands ahead of the loop in IE_starAnimationShow, so it
// is spent once per award and not once per star.
constexpr float kStarAwardDelay = 0.7f;
// Button places for a loss, relative to their parent. A championship loss starts from these too,
// but ChampionLoseButtonPosSet then changes the home button's x and keeps its y of -180.
const glm::vec3 kLossHomePosition{0.f, -180.f, 0.f};
const glm::vec3 kLossRetryPosition{-150.f, -180.f, 0.f};
// Distance of each button from the centre after a championship loss: home goes to x = -100 and
// power-up to x = 100.
constexpr float kChampionLoseButtonX = 100.f;

// Activates or deactivates an object together with every object below it.
void SetActiveWithChildren(engine::GameObject* object, bool active) {
    // Lookups that fail leave null pointers in the fields, so null is accepted here and callers
    // need no check of their own.
    if (!object) return;
    // Each object's own flag is written, so hiding a tree this way means that showing its root
    // alone does not bring the children back. Showing it also turns on optional parts, which
    // callers must switch off again afterwards.
    object->setActive(active);
    for (engine::Transform* child : object->transform().children())
        SetActiveWithChildren(&child->gameObject(), active);
}

// Moves an object sideways only; y and z keep the values set by the template or by an earlier
// layout step.
void SetLocalX(engine::GameObject* object, float x) {
    if (!object) return;
    glm::vec3 p = object->transform().localPosition();
    p.x = x;
    object->transform().setLocalPosition(p);
}

void PlaySound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(clip);
}

// Tells HomeButtonMethod which menu to return to, judged by the active scene and not by which face
// of the panel is open.
bool IsMiniGameScene() {
    const std::string& scene = engine::Engine::instance().scenes().activeSceneName();
    return scene == SceneName::HitBubblesGame || scene == SceneName::ReactionGame;
}
} // namespace

// Callers must handle nullptr. Without a template the scene is also reported as unplayable, while
// a template that lacks the component is only logged.
GameFinishUI* GameFinishUI::GetFinishUI(engine::Transform* UIParent) {
    auto tpl = ResourcesManager::LoadTemplate("GameFinish_Panel");
    engine::GameObject* object = tpl ? tpl->instantiate(UIParent) : nullptr;
    if (!object) {
        // Without the result screen a finished bout leads nowhere.
        engine::Engine::instance().scenes().reportUnplayable(
            "the template Prefabs/GameFinish_Panel.json is missing or broken; the bout cannot end");
        return nullptr;
    }
    // Everything starts inactive down to the last child, so each face has to be switched on by its
    // own show method.
    SetActiveWithChildren(object, false);
    object->transform().setParent(UIParent, false);
    object->transform().setLocalScale(glm::vec3(1.f));
    object->transform().setLocalPosition(glm::vec3(0.f));
    auto* ui = object->getComponent<GameFinishUI>();
    if (!ui) engine::Log::error("GameFinishUI: template 'GameFinish_Panel' has no GameFinishUI");
    return ui;
}

engine::GameObject* GameFinishUI::Child(const std::string& path) const {
    engine::Transform* t = transform().find(path);
    if (!t) engine::Log::error("GameFinishUI: no object '" + path + "' under '" + gameObject().name() + "'");
    return t ? &t->gameObject() : nullptr;
}

// Logs a second kind of error only when the object exists but has no such component; a missing
// object was already logged by Child. Either way the field stays null and later code skips that
// widget.
template <class T> T* GameFinishUI::Part(const std::string& path) const {
    engine::GameObject* object = Child(path);
    T* c = object ? object->getComponent<T>() : nullptr;
    if (object && !c) engine::Log::error("GameFinishUI: '" + path + "' lacks the expected widget");
    return c;
}

// The order matters: the wiring copies the widget pointers into its listeners, so they must be
// filled first.
void GameFinishUI::awake() {
    InitiateData();
    RegisterButtonMethod();
}

void GameFinishUI::InitiateData() {
    // Makes repeated calls harmless. RegisterButtonMethod has no such guard and appends listeners,
    // so calling it twice would run each action twice per click.
    if (initiated_) return;
    initiated_ = true;
    const std::string normal = "NormalGameFinish_Sprite/";
    miniObj = Child("MiniGameFinish_Sprite");
    mini_MoneyCount_Label = Part<engine::UILabel>("MiniGameFinish_Sprite/MoneyCount_Label");
    miniRetryBack = Part<engine::UISprite>("MiniGameFinish_Sprite/Retry_Button");
    miniRetryFoward = Part<engine::UISprite>("MiniGameFinish_Sprite/Retry_Button/Sprite");
    miniHomeBack = Part<engine::UISprite>("MiniGameFinish_Sprite/Home_Button");
    miniHomeFoward = Part<engine::UISprite>("MiniGameFinish_Sprite/Home_Button/Sprite");
    normalObj = Child("NormalGameFinish_Sprite");
    tipObj = Child(normal + "Tips");
    result_Sprite = Part<engine::UISprite>(normal + "Result_Sprite");
    cashValue_Label = Part<engine::UILabel>(normal + "Cash_Parent/Value_Label");
    // Stars are numbered from 1 in the template and condition rows from 0, so i = 0 pairs Star_1
    // with StarCondition_0.
    for (int i = 0; i < 3; ++i) {
        const std::string star = normal + "Star_Parent/Star_" + std::to_string(i + 1) + "/";
        lightingObj[i] = Child(star + "Lighting_Sprite");
        star_Get[i] = Child(star + "Star_Get");
        engine::GameObject* row = Child(normal + "Condition_BackGround/StarCondition_" + std::to_string(i));
        if (row) {
            conditions[i] = row->getComponent<_GameFinishCondition>();
            // The row's script is added when the template does not carry it, so conditions[i] is
            // null only if the row object itself could not be found.
            if (!conditions[i]) conditions[i] = row->addComponent<_GameFinishCondition>();
        }
    }
    powerfulBtn = Child(normal + "Powerful_Button");
    if (cashValue_Label) {
        countChange = cashValue_Label->gameObject().getComponent<CountChange>();
        if (!countChange) countChange = cashValue_Label->gameObject().addComponent<CountChange>();
    }
    normalRetryBack = Part<engine::UISprite>(normal + "Retry_Button");
    normalRetryFoward = Part<engine::UISprite>(normal + "Retry_Button/Sprite");
    normalHomeBack = Part<engine::UISprite>(normal + "Home_Button");
    normalHomeFoward = Part<engine::UISprite>(normal + "Home_Button/Sprite");
    normalPowerfulBack = Part<engine::UISprite>(normal + "Powerful_Button");
    normalPowerfulFoward = Part<engine::UISprite>(normal + "Powerful_Button/Sprite");
    if (engine::GameObject* cash = Child(normal + "Cash_Parent")) cashParent = &cash->transform();
    nextButtonObj = Child("ChampionShip_Sprite/Next_Button");
    championShipPanel = Child("ChampionShip_Sprite");
    smallNextBack = Part<engine::UISprite>("ChampionShip_Sprite/Next_Button");
    smallNextFoward = Part<engine::UISprite>("ChampionShip_Sprite/Next_Button/Sprite");
    smallRoundLabel = Part<engine::UILabel>("ChampionShip_Sprite/Round_Label");
    RetryButtonObj = Child(normal + "Retry_Button");
    HomeButtonObj = Child(normal + "Home_Button");
    reviveParent = Child("Revive");
    reviveBtnSprite = Part<engine::UISprite>("Revive/Revive_Button");
    reviveSprite = Part<engine::UISprite>("Revive/Revive_Button/Sprite");
    reviveGem = Part<engine::UISprite>("Revive/Revive_Button/Gem_Sprite");
    reviveValue = Part<engine::UISprite>("Revive/Revive_Button/Value_Sprite");
    reviveNoBack = Part<engine::UISprite>("Revive/No_Button");
    reviveNoFoward = Part<engine::UISprite>("Revive/No_Button/Sprite");
    backTween = Part<engine::TweenAlpha>("BackGround");
}

void GameFinishUI::RegisterButtonMethod() {
    // The listeners capture Refs and test get() on every call, so an event that finds the panel or
    // a sprite gone does nothing.
    engine::Ref<GameFinishUI> self(this);
    using Action = void (GameFinishUI::*)(engine::GameObject*);
    // A press look (background, label) and a click action. The gated buttons change
    // neither their look nor anything else while an advert waits for the star award.
    auto wire = [self](engine::UISprite* back, engine::UISprite* label, std::string backPressed,
                       std::string backReleased, std::string labelPressed, std::string labelReleased,
                       bool gated, Action action) {
        // Without a background sprite the button gets no listeners at all. A missing label only
        // loses the label's change of look.
        if (!back) return;
        engine::Ref<engine::UISprite> backRef(back);
        engine::Ref<engine::UISprite> labelRef(label);
        auto& listener = engine::UIEventListener::get(back->gameObject());
        listener.onPress.push_back([=](engine::GameObject&, bool pressed) {
            GameFinishUI* ui = self.get();
            // The gate is read at the moment of the press, not when the button is wired, so it
            // follows canClickBtn as the award starts and ends.
            if (!ui || (gated && !ui->canClickBtn)) return;
            if (auto* b = backRef.get()) b->setSpriteName(pressed ? backPressed : backReleased);
            if (auto* l = labelRef.get()) l->setSpriteName(pressed ? labelPressed : labelReleased);
        });
        // The click is passed on ungated; the actions that must wait check canClickBtn themselves.
        // The control is passed too, and a non-null control is how an action tells a click from
        // the back key.
        listener.onClick.push_back([self, action](engine::GameObject& control) {
            if (GameFinishUI* ui = self.get()) (ui->*action)(&control);
        });
    };
    wire(normalRetryBack, normalRetryFoward, "Down_button2", "Down_button1", "retry2", "retry", true,
         &GameFinishUI::RetryButtonMethod);
    // Both label names are the same, so only the background changes when this button is pressed.
    wire(normalPowerfulBack, normalPowerfulFoward, "button4", "button3", "power-up3", "power-up3", true,
         &GameFinishUI::PowerFulButtonMethod);
    // Only the press look is ungated for the mini-game buttons. Their actions are the same methods
    // as on the normal panel and still check canClickBtn.
    wire(miniRetryBack, miniRetryFoward, "Down_button2", "Down_button1", "retry2", "retry", false,
         &GameFinishUI::RetryButtonMethod);
    wire(miniHomeBack, miniHomeFoward, "Down_button2", "Down_button1", "home2", "home", false,
         &GameFinishUI::HomeButtonMethod);
    wire(smallNextBack, smallNextFoward, "Down_button2", "Down_button1", "continue2", "continue", false,
         &GameFinishUI::NextButtonMethod);
    wire(reviveNoBack, reviveNoFoward, "Down_button2", "Down_button1", "no2", "no1", false,
         &GameFinishUI::ReviveBtnNoMethod);

    // The normal home button reads "home" or "continue"; its pressed look follows.
    if (normalHomeBack) {
        engine::Ref<engine::UISprite> backRef(normalHomeBack);
        engine::Ref<engine::UISprite> labelRef(normalHomeFoward);
        auto& listener = engine::UIEventListener::get(normalHomeBack->gameObject());
        listener.onPress.push_back([self, backRef, labelRef](engine::GameObject&, bool pressed) {
            GameFinishUI* ui = self.get();
            if (!ui || !ui->canClickBtn) return;
            if (auto* b = backRef.get()) b->setSpriteName(pressed ? "Down_button2" : "Down_button1");
            if (auto* l = labelRef.get()) {
                // Works from the name shown now, so a release finds the same branch as its press:
                // "home2" still contains "home", and "continue2" does not.
                const bool home = l->spriteName().find("home") != std::string::npos;
                if (home)
                    l->setSpriteName(pressed ? "home2" : "home");
                else
                    l->setSpriteName(pressed ? "continue2" : "continue");
            }
        });
        listener.onClick.push_back([self](engine::GameObject& control) {
            if (GameFinishUI* ui = self.get()) ui->HomeButtonMethod(&control);
        });
    }

    // The revive button: background, gem, caption and its price ("10_1" / "10_2").
    if (reviveBtnSprite) {
        engine::Ref<engine::UISprite> back(reviveBtnSprite), gem(reviveGem), caption(reviveSprite),
            price(reviveValue);
        auto& listener = engine::UIEventListener::get(reviveBtnSprite->gameObject());
        listener.onPress.push_back([back, gem, caption, price](engine::GameObject&, bool pressed) {
            if (auto* b = back.get()) b->setSpriteName(pressed ? "Down_button2" : "Down_button1");
            if (auto* g = gem.get()) g->setSpriteName(pressed ? "gems__2" : "gems__1");
            if (auto* c = caption.get()) c->setSpriteName(pressed ? "revive_2" : "revive_1");
            if (auto* p = price.get()) {
                const std::string& name = p->spriteName();
                // Keeps the part before the underscore and swaps the suffix: "10_1" gives the stem
                // "10" and becomes "10_2" while pressed. A name without an underscore is kept
                // whole and gets the suffix appended.
                const std::string stem = name.substr(0, name.find('_'));
                p->setSpriteName(stem + (pressed ? "_2" : "_1"));
            }
        });
        listener.onClick.push_back([self](engine::GameObject& control) {
            if (GameFinishUI* ui = self.get()) ui->ReviveBtnMethod(&control);
        });
    }
}

// Must run before NormalPanelShow, which branches on isWin. A win labels the home button
// "continue", a loss "home".
void GameFinishUI::NormalResultSet(bool win) {
    isWin = win;
    if (result_Sprite) result_Sprite->setSpriteName(win ? "you-win" : "you-lose");
    HomeButtonSpriteChange(!win);
}

// Marks the condition rows at once and keeps the count for the animation that starts when the
// panel opens. With 2 stars, rows 0 and 1 are finished and row 2 is not.
void GameFinishUI::StarCountShow(int StarCount) {
    starCount = StarCount;
    for (int i = 0; i < 3; ++i)
        if (conditions[i]) conditions[i]->IsFinishSet(i < starCount);
}

void GameFinishUI::SetStarAnimationHandler(Void_NoneHandler::Handler handler) {
    // Clearing first keeps at most one handler, so an advert chosen for an earlier panel cannot
    // run beside the new one. An empty handler simply leaves none.
    StarAnimationHandler.Clear();
    if (handler) StarAnimationHandler.Add(std::move(handler));
}

void GameFinishUI::RunStarAnimationHandler() {
    // The buttons are unlocked only if a handler was set. A path that locks them therefore has to
    // supply a handler, or nothing here would unlock them.
    if (StarAnimationHandler) {
        StarAnimationHandler();
        canClickBtn = true;
    }
}

// Chooses what a finished bout opens: the plain panel, the revive offer, the championship loss, or
// a panel followed by an advert. The cases are tested in that order and each returns before the
// next.
void GameFinishUI::NormalPanelShow(bool isShow) {
    if (!isShow) {
        // Closing lifts the lock, so a panel hidden in the middle of an award does not leave the
        // buttons dead.
        canClickBtn = true;
        _NormalPanelShow(false);
        return;
    }
    // While hasRate() is false the result opens directly, skipping the feature hook, the revive
    // offer and the advert choice.
    if (!PlayerPrefsManager::hasRate()) {
        _NormalPanelShow(true);
        return;
    }
    BoutHooks::Call(BoutHooks::ShowFeatureView);
    const bool noAdvert = Platform::IsAdsFree() || !Platform::IsFullScreenSmallReady();
    if (GameData::gameMode == GameMode::ChampionShip && !isWin) {
        // With a revive on offer the loss panel is not opened yet; ReviveBtnNoMethod opens it once
        // the offer is declined.
        if (canRevive) {
            // _NormalPanelShow, which normally activates the root, is not run on this path, so the
            // root is activated here.
            gameObject().setActive(true);
            SetActiveWithChildren(reviveParent, true);
            if (auto* tween = reviveParent ? reviveParent->getComponent<engine::TweenAlpha>() : nullptr) {
                tween->resetToBeginning();
                tween->playForward();
            }
            engine::Ref<GameFinishUI> self(this);
            // The back key counts as declining. The null argument tells ReviveBtnNoMethod that no
            // button was clicked.
            BackListener::PushBackMethod([self] {
                if (GameFinishUI* ui = self.get()) ui->ReviveBtnNoMethod(nullptr);
            });
        } else {
            canClickBtn = true;
            ChamPionshipLoseShow(nullptr);
        }
        return;
    }
    if (GameData::gameMode == GameMode::ChampionShip) {
        if (noAdvert) {
            _NormalPanelShow(true);
            return;
        }
        GameData::adsCounter = 0;
        _NormalPanelShow(true);
        Platform::onFullSCreenExitClosed = nullptr;
        SetStarAnimationHandler([] { Platform::ShowFullScreenSmall(); });
        canClickBtn = false;
        return;
    }
    if (noAdvert) {
        canClickBtn = true;
        // The counter spaces out adverts: at 0 the panel opens without one and the counter becomes
        // 1, so the next result with an advert ready takes the branch below.
        _NormalPanelShow(true);
    } else if (GameData::adsCounter == 0) {
        canClickBtn = true;
        _NormalPanelShow(true);
        GameData::adsCounter += 1;
    } else {
        // The lock and the handler are both set before the panel opens. With zero stars
        // StarAnimationShow runs the handler during the opening call, and that call must find it
        // and be able to lift the lock.
        canClickBtn = false;
        Platform::onFullSCreenExitClosed = nullptr;
        SetStarAnimationHandler([] { BoutHooks::Call(BoutHooks::MySmallAdsCountShow); });
        _NormalPanelShow(true);
    }
}

void GameFinishUI::_NormalPanelShow(bool isShow) {
    if (!isShow) {
        SetActiveWithChildren(&gameObject(), false);
        return;
    }
    // Puts an empty action at the base of the back key while the award plays. MakeHomeTheBaseBack
    // installs the real one when the award is over.
    BackListener::ChangeBaseBack({});
    gameObject().setActive(true);
    // Switches on every child, including the tips and the power-up button, so the win and loss
    // adjustments below must come after it.
    SetActiveWithChildren(normalObj, true);
    ConditionDescriptionSet(GameData::gameMode);
    StarAnimationShow();
    if (backTween) {
        backTween->gameObject().setActive(true);
        backTween->playForward();
    }
    if (auto* tween = normalObj ? normalObj->getComponent<engine::TweenAlpha>() : nullptr) {
        tween->resetToBeginning();
        tween->playForward();
    }
    if (!isWin) {
        if (tipObj) tipObj->setActive(true);
        if (cashValue_Label) {
            // The cash row is hidden through the label's parent, so its other children disappear
            // with the amount.
            if (engine::Transform* parent = cashValue_Label->transform().parent())
                SetActiveWithChildren(&parent->gameObject(), false);
        }
        if (HomeButtonObj) HomeButtonObj->transform().setLocalPosition(kLossHomePosition);
        if (RetryButtonObj) RetryButtonObj->transform().setLocalPosition(kLossRetryPosition);
    } else {
        if (tipObj) tipObj->setActive(false);
        if (powerfulBtn) powerfulBtn->setActive(false);
        // The label counts up from zero to the amount won; normalWinCash has to be set before the
        // panel opens.
        if (countChange) countChange->SetTargetValue(0, normalWinCash);
        // When the double-reward button may not be shown, the cash row is moved to fill the space.
        if (!BoutHooks::Ask(BoutHooks::CanShowDoubleBtn)) SetCashLabelToMid();
    }
}

void GameFinishUI::ConditionDescriptionSet(GameMode gamemode) {
    // The row order matches the conditions array, and so the star count: the first text belongs to
    // the row that one star marks as finished.
    const char* rows[3] = {nullptr, nullptr, nullptr};
    switch (gamemode) {
    case GameMode::AttackOnce:
        rows[0] = ConditionDescription::attackOnce_1;
        rows[1] = ConditionDescription::attackOnce_2;
        rows[2] = ConditionDescription::attackOnce_3;
        break;
    case GameMode::Time:
        rows[0] = ConditionDescription::time_1;
        rows[1] = ConditionDescription::time_2;
        rows[2] = ConditionDescription::time_3;
        break;
    case GameMode::Regular:
        rows[0] = ConditionDescription::regular_1;
        rows[1] = ConditionDescription::regular_2;
        rows[2] = ConditionDescription::regular_3;
        break;
    case GameMode::ChampionShip:
        rows[0] = ConditionDescription::championship_1;
        rows[1] = ConditionDescription::championship_2;
        rows[2] = ConditionDescription::championship_3;
        break;
    default:
        // Modes without star conditions leave the rows' texts as they were.
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (conditions[i]) conditions[i]->SetDescription(rows[i]);
}

void GameFinishUI::MakeHomeTheBaseBack() {
    engine::Ref<GameFinishUI> self(this);
    BackListener::ChangeBaseBack([self] {
        if (GameFinishUI* ui = self.get()) ui->HomeButtonMethod(nullptr);
    });
}

void GameFinishUI::StarAnimationShow() {
    starAwardDone_ = false;
    // An award still running is stopped first; otherwise two routines would animate the same stars
    // and finish twice.
    if (starRoutine_) {
        stopRoutine(starRoutine_);
        starRoutine_ = 0;
    }
    // With no stars there is nothing to wait for, so the closing steps of the routine run here at
    // once, within the call that opens the panel.
    if (starCount <= 0) {
        for (int i = 0; i < 3; ++i) {
            if (lightingObj[i]) lightingObj[i]->setActive(false);
            if (star_Get[i]) star_Get[i]->setActive(false);
        }
        RunStarAnimationHandler();
        MakeHomeTheBaseBack();
        starAwardDone_ = true;
        return;
    }
    starRoutine_ = startRoutine(IE_starAnimationShow(starCount));
}

// Shows the earned stars one after another, then lights them together and closes the award. A star
// without tweens leaves the waits at zero length.
engine::Routine GameFinishUI::IE_starAnimationShow(int count) {
    // The award's timing comes from the first star's tweens.
    float scaleWait = 0.f;
    float maxSize = 1.f;
    float moveTime = 0.f;
    if (star_Get[0]) {
        if (auto* scale = star_Get[0]->getComponent<engine::TweenScale>()) {
            scaleWait = scale->duration;
            maxSize = scale->to.x;
        }
        if (auto* move = star_Get[0]->getComponent<engine::TweenPosition>()) moveTime = move->duration;
    }
    for (int i = 0; i < 3; ++i) {
        if (lightingObj[i]) lightingObj[i]->setActive(false);
        if (star_Get[i]) star_Get[i]->setActive(false);
    }
    co_await engine::WaitSeconds{kStarAwardDelay};
    // The double bound keeps a count above 3 inside the arrays; a count of 2 shows stars 0 and 1.
    for (int i = 0; i < 3 && i < count; ++i) {
        // The routine sleeps between showing the star and moving it, so the star is held by a Ref
        // and looked up again after the wait.
        engine::Ref<engine::GameObject> star(star_Get[i]);
        SetActiveWithChildren(star.get(), true);
        co_await engine::WaitSeconds{scaleWait};
        if (engine::GameObject* s = star.get()) {
            if (auto* scale = s->getComponent<engine::TweenScale>()) {
                // The same scale tween is reused for the second phase: with a largest size of 3,
                // the star shrinks from 3 to 1 in moveTime, the time its position tween takes to
                // bring it home.
                scale->from = glm::vec3(maxSize);
                scale->to = glm::vec3(1.f);
                scale->duration = moveTime;
                scale->resetToBeginning();
                scale->playForward();
            }
            if (auto* move = s->getComponent<engine::TweenPosition>()) move->playForward();
        }
        co_await engine::WaitSeconds{moveTime};
        PlaySound("GainStar");
    }
    for (int i = 0; i < 3 && i < count; ++i)
        if (lightingObj[i]) lightingObj[i]->setActive(true);
    // The same closing order as in the case without stars: the handler, then the back key, then
    // the done flag.
    RunStarAnimationHandler();
    MakeHomeTheBaseBack();
    starAwardDone_ = true;
    // Forgets the finished routine, so the next StarAnimationShow does not try to stop it.
    starRoutine_ = 0;
}

// Leaves home as the only choice beside it by hiding retry. It is centred only after a loss; after
// a win it keeps its place.
void GameFinishUI::HomeButtonShow(bool win) {
    if (RetryButtonObj) RetryButtonObj->setActive(false);
    if (HomeButtonObj) {
        HomeButtonObj->setActive(true);
        if (!win) SetLocalX(HomeButtonObj, 0.f);
    }
}

void GameFinishUI::HomeButtonSpriteChange(bool isHome) {
    if (!normalHomeFoward) return;
    normalHomeFoward->setSpriteName(isHome ? "home" : "continue");
    // The two captions are different sprites, so the widget is resized to the one just set.
    normalHomeFoward->makePixelPerfect();
}

// The round number is shown as given, so callers count from 1: round 2 reads "Round: 2 / 3".
void GameFinishUI::ChampionShipPanelShow(bool isShow, int round) {
    if (!isShow) {
        SetActiveWithChildren(&gameObject(), false);
        return;
    }
    BoutHooks::Call(BoutHooks::ShowFeatureView);
    gameObject().setActive(true);
    if (auto* tween = championShipPanel ? championShipPanel->getComponent<engine::TweenAlpha>() : nullptr)
        tween->playForward();
    if (backTween) {
        backTween->gameObject().setActive(true);
        backTween->playForward();
    }
    SetActiveWithChildren(championShipPanel, true);
    if (smallRoundLabel) smallRoundLabel->setText("Round: " + std::to_string(round) + " / 3");
    engine::Ref<GameFinishUI> self(this);
    // The back key acts as the next button. A click on that button removes this entry again in
    // NextButtonMethod.
    BackListener::PushBackMethod([self] {
        if (GameFinishUI* ui = self.get()) ui->NextButtonMethod(nullptr);
    });
}

void GameFinishUI::RevieButtonShow(bool isShow) {
    // Stored before the widget check, because NormalPanelShow uses it to choose between the revive
    // offer and the loss panel even when the button is missing.
    canRevive = isShow;
    if (!reviveBtnSprite) return;
    engine::GameObject& button = reviveBtnSprite->gameObject();
    if (!isShow) {
        button.setActive(false);
        return;
    }
    button.setActive(true);
    // Restores the released look of all four sprites, whatever the last press left on them.
    reviveBtnSprite->setSpriteName("Down_button1");
    if (auto* collider = button.getComponent<engine::UIBoxCollider>()) collider->setEnabled(true);
    if (reviveSprite) reviveSprite->setSpriteName("revive_1");
    if (reviveGem) reviveGem->setSpriteName("gems__1");
    if (reviveValue) {
        // The price is a picture, not text made from FightView::kRevivePrice, so changing that
        // constant also means changing this sprite name.
        reviveValue->setSpriteName("10_1");
        reviveValue->makePixelPerfect();
    }
}

void GameFinishUI::ChamPionshipLoseShow(engine::GameObject*) {
    if (!Platform::IsAdsFree() && Platform::IsFullScreenSmallReady()) {
        GameData::adsCounter = 0;
        Platform::onFullSCreenExitClosed = nullptr;
        // Set before the panel opens, since a loss with zero stars runs the handler immediately.
        SetStarAnimationHandler([] { Platform::ShowFullScreenSmall(); });
    }
    _NormalPanelShow(true);
    // Has to follow _NormalPanelShow, which activates the retry button and puts home in the
    // ordinary loss position.
    ChampionLoseButtonPosSet();
}

void GameFinishUI::ChampionLoseButtonPosSet() {
    if (RetryButtonObj) RetryButtonObj->setActive(false);
    if (HomeButtonObj) {
        HomeButtonObj->setActive(true);
        SetLocalX(HomeButtonObj, -kChampionLoseButtonX);
    }
    if (powerfulBtn) {
        powerfulBtn->setActive(true);
        SetLocalX(powerfulBtn, kChampionLoseButtonX);
    }
}

void GameFinishUI::MiniPanelShow(bool isShow) {
    if (!isShow) {
        SetActiveWithChildren(&gameObject(), false);
        return;
    }
    if (backTween) {
        backTween->gameObject().setActive(true);
        backTween->playForward();
    }
    gameObject().setActive(true);
    SetActiveWithChildren(miniObj, true);
    if (auto* tween = miniObj ? miniObj->getComponent<engine::TweenAlpha>() : nullptr) tween->playForward();
    // This face has no star award to wait for, so the advert is requested as soon as the panel
    // opens.
    Platform::ShowFullScreenSmall();
    engine::Ref<GameFinishUI> self(this);
    BackListener::PushBackMethod([self] {
        if (GameFinishUI* ui = self.get()) ui->HomeButtonMethod(nullptr);
    });
}

void GameFinishUI::MiniChangeFinishCount(int moneyCount) {
    if (mini_MoneyCount_Label) mini_MoneyCount_Label->setText(std::to_string(moneyCount));
}

// Pays one further normalWinCash, not two: with 50 won, 50 is added to the gold while the label
// counts from 50 to 100.
void GameFinishUI::DoubleReward() {
    PlayerPrefsManager::AddGold(normalWinCash);
    PlayerPrefsManager::SaveProgress();
    if (countChange) countChange->SetTargetValue(normalWinCash, normalWinCash * 2);
}

void GameFinishUI::SetCashLabelToMid() {
    if (!cashParent) return;
    // Takes the row's own up direction and scales it by its current height, then shifts it 40
    // along x. An unrotated row at height -60 ends at (40, -60, 0), whatever its x was.
    const glm::vec3 up = cashParent->localRotation() * glm::vec3(0.f, 1.f, 0.f);
    cashParent->setLocalPosition(up * cashParent->localPosition().y + glm::vec3(40.f, 0.f, 0.f));
}

void GameFinishUI::RetryButtonMethod(engine::GameObject*) {
    if (!canClickBtn) return;
    BoutHooks::Call(BoutHooks::HideFeatureView);
    // Starting the bout again is left to the subscribers of this event; the panel does not hide
    // itself here.
    E_RetryEvent();
}

void GameFinishUI::HomeButtonMethod(engine::GameObject*) {
    if (!canClickBtn) return;
    SceneManager::Instance().LoadScene(IsMiniGameScene() ? SceneName::MainMenuScene
                                                         : SceneName::GameMenuScene);
}

void GameFinishUI::PowerFulButtonMethod(engine::GameObject*) {
    if (!canClickBtn) return;
    BoutHooks::Call(BoutHooks::SetPowerfulGuide);
    SceneManager::Instance().LoadScene(SceneName::EquipmentScene);
}

void GameFinishUI::NextButtonMethod(engine::GameObject* button) {
    BoutHooks::Call(BoutHooks::HideFeatureView);
    E_NextButtonMethod();
    // After a click the back entry pushed when the panel opened is still waiting, so it is
    // removed. A call from the back key passes null and skips this.
    if (button) BackListener::RemoveTopMethod();
}

void GameFinishUI::ReviveBtnMethod(engine::GameObject*) {
    // Hands the decision on with the current revive state; paying and closing the offer are not
    // done here.
    E_ChampionshipRevive(canRevive);
}

void GameFinishUI::ReviveBtnNoMethod(engine::GameObject* button) {
    // Opens the postponed loss result, then hides the offer. The offer is a separate branch under
    // the root, so opening the normal panel does not hide it.
    ChamPionshipLoseShow(button);
    SetActiveWithChildren(reviveParent, false);
    if (button) BackListener::RemoveTopMethod();
}
