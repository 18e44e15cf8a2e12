/*
 * Reads the fencers' speed curves from a template and offers each as a function of time. Load
 * finds the manager component in the template, configures it and shares the result until the
 * template object changes. Configuring goes through the curve names, which serve both as the scene
 * field names and as the keys to the members.
 */
#include "fencing/AnimationCurvesManager.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/resources/Resources.h"

// The order must match the member table in CurveByName, which pairs name and curve by index; a
// change to one needs the same change in the other.
const char* const AnimationCurvesManager::kCurveNames[11] = {
    "MoveSmall",      "MoveBig",     "AttackSmall",  "AttackBig",       "BeAttacked",    "Retreat",
    "Block_Reactive", "AttackTwice", "BrokenAttack", "AttackTwiceSlow", "Evade_Reactive"};

// The comparison is exact, including case, and an unknown name gives nullptr.
SpeedCurve* AnimationCurvesManager::CurveByName(const std::string& name) {
    SpeedCurve* curves[11] = {&MoveSmall,    &MoveBig,         &AttackSmall,    &AttackBig,
                              &BeAttacked,   &Retreat,         &Block_Reactive, &AttackTwice,
                              &BrokenAttack, &AttackTwiceSlow, &Evade_Reactive};
    for (int i = 0; i < 11; ++i)
        if (name == kCurveNames[i]) return curves[i];
    return nullptr;
}

void AnimationCurvesManager::declareFields(engine::SceneFields& f) {
    // One speed curve per state (keyframes), read in configure().
    for (const char* name : kCurveNames)
        f.declare(name, engine::SceneFields::Kind::Json);
}

void AnimationCurvesManager::configure(const engine::SceneData& data) {
    for (const char* name : kCurveNames) {
        if (!data.has(name)) {
            // A missing curve is only a warning: its member is left as it was and the remaining
            // curves are still read.
            engine::Log::warning(std::string("AnimationCurvesManager: curve '") + name +
                                 "' is missing; that state does not move");
            continue;
        }
        // The curve is held by a shared pointer, so the function below keeps it alive and copies
        // of that function share one curve. The lookup cannot give nullptr here, since the name
        // comes from kCurveNames itself.
        auto curve =
            std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::fromJson(data.json()[name]));
        *CurveByName(name) = [curve](float t) { return curve->evaluate(t); };
    }
}

std::shared_ptr<const AnimationCurvesManager> AnimationCurvesManager::Load() {
    // Held weakly, so this cache does not keep the template alive.
    static std::weak_ptr<const engine::Template> cachedTemplate;
    static std::shared_ptr<const AnimationCurvesManager> cached;
    if (!engine::Resources::hasCurrent()) return nullptr;
    auto tpl = engine::Resources::current().loadTemplate(kTemplateName);
    if (!tpl) {
        engine::Log::error(std::string("fencer curves: template '") + kTemplateName + "' not found in " +
                           engine::Resources::current().root().string());
        return nullptr;
    }
    // The cached set is valid only for the very template object it was built from; when the
    // resources return another one, the curves are read again.
    if (cached && cachedTemplate.lock() == tpl) return cached;
    const nlohmann::json& root = tpl->root();
    auto comps = root.find("components");
    if (comps != root.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            if (c.is_object() && c.value("type", "") == "AnimationCurvesManager") {
                auto m = std::make_shared<AnimationCurvesManager>();
                // Field problems are logged but do not reject the component; it is cached and
                // returned with what could be read.
                for (const auto& p : engine::ObjectBuilder::configure(*m, c))
                    engine::Log::error(tpl->source() + ": component AnimationCurvesManager: field '" +
                                       p.field + "': " + p.message);
                // Callers holding the earlier set keep it alive through their own pointers; only
                // later calls get the new one.
                cached = m;
                cachedTemplate = tpl;
                return cached;
            }
        }
    }
    engine::Log::error(std::string("fencer curves: template '") + kTemplateName +
                       "' has no AnimationCurvesManager component");
    return nullptr;
}
