/*
 * Takes the model name and the material map from scene data, then lets ModelLoader build the model
 * under this object on awake.
 */
#include "engine/animation/Model.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Model::declareFields(SceneFields& f) {
    f.add("model", model, std::string());
    f.declare("materials", SceneFields::Kind::Json); // {"<material in the file>": "<resource material>"}
}

void Model::configure(const SceneData& data) {
    if (data.has("materials")) {
        const auto& m = data.json()["materials"];
        if (!m.is_object()) {
            Log::error("Model '" + model + "': \"materials\" must map material names to resource materials");
        } else {
            // Entries whose value is not a string are passed over without a message.
            for (auto it = m.begin(); it != m.end(); ++it)
                if (it.value().is_string()) materials[it.key()] = it.value().get<std::string>();
        }
    }
}

void Model::awake() {
    // After a success a further awake adds nothing; after a failure it tries again.
    if (loaded_) return;
    if (model.empty()) {
        Log::error("Model on '" + gameObject().name() + "' names no \"model\"");
        return;
    }
    loaded_ = ModelLoader::instantiateInto(model, gameObject(), materials);
    if (!loaded_) Log::error("Model on '" + gameObject().name() + "': '" + model + "' could not be loaded");
}

} // namespace engine
