/*
 * Checks a registry that keeps controllers, models and views by name, in a separate map for each
 * kind. A minimal screen is built from one class of each kind, and its controller registers all
 * three and stores the results. The tests compare those stored results with what lookups by name
 * and type return. Models are shared through shared_ptr, while controllers and views are
 * components that go away with their object.
 */
#include "framework/MVC_MainController.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

namespace {

class ScoreModel : public MVC_Model {
public:
    // All three parts use the same name; they don't collide, because each kind has its own map.
    void InitiateName() override { _name = "FightUI"; }
    int PlayerScore = 0;
};
class ScoreView : public MVC_View {
public:
    void InitiateName() override { _name = "FightUI"; }
};
class ScoreController : public MVC_Controller {
public:
    void InitiateName() override { _name = "FightUI"; }
    // Runs during addComponent, as the tests read the registered parts straight after it without
    // stepping a frame.
    void UseMVC() override {
        auto& mvc = MVC_MainController::Instance();
        // Finds the controller already on the object and does not add one; on an object without it
        // the result is null.
        registeredSelf = mvc.RegisterController<ScoreController>(&gameObject());
        model = mvc.RegisterModel<ScoreModel>();
        // Unlike the controller, the view is not there beforehand; registering puts it on the
        // object passed in.
        view = mvc.RegisterView<ScoreView>(&gameObject());
    }
    ScoreController* registeredSelf = nullptr;
    // Shared ownership, so the model lives on for this controller after the registry has let go of
    // it.
    std::shared_ptr<ScoreModel> model;
    ScoreView* view = nullptr;
};

class OtherModel : public MVC_Model {
public:
    void InitiateName() override { _name = "GameMenu"; }
};

class Mvc : public ::testing::Test {
protected:
    ScenarioHarness h;
    // Members are initialised in order of declaration, so the harness is up before the registry is
    // first asked for.
    MVC_MainController& mvc = MVC_MainController::Instance();
};

TEST_F(Mvc, AControllerRegistersItsScreenUnderOneNameAtCreation) {
    auto* c = h.world().createObject("Fight")->addComponent<ScoreController>();
    EXPECT_EQ(c->_name, "FightUI");
    EXPECT_EQ(c->registeredSelf, c);
    ASSERT_NE(c->model, nullptr);
    ASSERT_NE(c->view, nullptr);
    EXPECT_EQ(c->view->_name, "FightUI");
    EXPECT_EQ(&c->view->gameObject(), &c->gameObject()) << "the view sits on the controller's object";

    EXPECT_EQ(mvc.GetController<ScoreController>("FightUI"), c);
    EXPECT_EQ(mvc.GetModel<ScoreModel>("FightUI"), c->model);
    EXPECT_EQ(mvc.GetView<ScoreView>("FightUI"), c->view);
    c->model->PlayerScore = 2;
    EXPECT_EQ(mvc.GetModel<ScoreModel>("FightUI")->PlayerScore, 2);
}

TEST_F(Mvc, LookupsOfTheWrongTypeOrAnUnknownNameReadNothing) {
    h.world().createObject("Fight")->addComponent<ScoreController>();
    mvc.RegisterModel<OtherModel>();
    // The name is taken, but by a ScoreModel; the lookup gives null instead of a pointer of the
    // wrong type.
    EXPECT_EQ(mvc.GetModel<OtherModel>("FightUI"), nullptr);
    EXPECT_EQ(mvc.GetModel<ScoreModel>("GameMenu"), nullptr);
    EXPECT_NE(mvc.GetModel<OtherModel>("GameMenu"), nullptr);
    EXPECT_EQ(mvc.GetController<ScoreController>("GameMenu"), nullptr);
    EXPECT_EQ(mvc.GetView<ScoreView>("Equipment"), nullptr);
}

TEST_F(Mvc, ASecondScreenUnderATakenNameIsRefusedAndTheFirstStays) {
    auto* first = h.world().createObject("Fight")->addComponent<ScoreController>();
    // Cleared so that the errors counted below come from the second screen alone.
    h.clearLog();
    auto* second = h.world().createObject("Fight2")->addComponent<ScoreController>();
    EXPECT_EQ(mvc.GetController<ScoreController>("FightUI"), first);
    EXPECT_EQ(mvc.GetModel<ScoreModel>("FightUI"), first->model);
    EXPECT_EQ(mvc.GetView<ScoreView>("FightUI"), first->view);
    // The second screen still has its own parts to work with.
    EXPECT_NE(second->model, nullptr);
    // The refused screen gets a model of its own, so its changes can't reach the first screen's
    // score.
    EXPECT_NE(second->model, first->model);
    // One error each for the controller, the model and the view.
    EXPECT_EQ(h.errors().size(), 3u);
    EXPECT_TRUE(h.logContains("already registered under 'FightUI'"));
}

TEST_F(Mvc, ClearingEmptiesAllThreeMapsAndTheModelOutlivesIt) {
    auto* c = h.world().createObject("Fight")->addComponent<ScoreController>();
    mvc.ClearMVCInfo();
    EXPECT_TRUE(mvc.controllerDic.empty());
    EXPECT_TRUE(mvc.modelDic.empty());
    EXPECT_TRUE(mvc.viewDic.empty());
    EXPECT_EQ(mvc.GetModel<ScoreModel>("FightUI"), nullptr);
    ASSERT_NE(c->model, nullptr);
    c->model->PlayerScore = 1; // the controller keeps using its model for the rest of the frame
    // After clearing, the name can be registered again.
    auto* again = h.world().createObject("Fight2")->addComponent<ScoreController>();
    EXPECT_EQ(mvc.GetController<ScoreController>("FightUI"), again);
}

TEST_F(Mvc, ADestroyedControllerOrViewReadsAsNothing) {
    auto* c = h.world().createObject("Fight")->addComponent<ScoreController>();
    h.world().destroy(&c->gameObject());
    // Lets the destruction take effect; the view sat on the same object and goes with it.
    h.step();
    EXPECT_EQ(mvc.GetController<ScoreController>("FightUI"), nullptr);
    EXPECT_EQ(mvc.GetView<ScoreView>("FightUI"), nullptr);
    // A later screen may take the name of one that is gone.
    auto* next = h.world().createObject("Fight2")->addComponent<ScoreController>();
    // An entry whose component is destroyed doesn't hold its name, whereas a living one makes the
    // registry refuse the newcomer.
    EXPECT_EQ(mvc.GetController<ScoreController>("FightUI"), next);
    EXPECT_EQ(mvc.GetView<ScoreView>("FightUI"), next->view);
}

TEST_F(Mvc, RegisteringAControllerThatIsNotOnTheObjectFails) {
    engine::GameObject* bare = h.world().createObject("Bare");
    EXPECT_EQ(mvc.RegisterController<ScoreController>(bare), nullptr);
    EXPECT_EQ(mvc.RegisterView<ScoreView>(nullptr), nullptr);
    // One error for the missing controller and one for the null object.
    EXPECT_EQ(h.errors().size(), 2u);
}

} // namespace
