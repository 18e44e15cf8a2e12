#pragma once

#include "engine/animation/ModelLoader.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

// Puts a glTF model's nodes under this object when it is created ("Model"; scene fields
// "model": "Models/Fencer" and optionally "materials": {"<material in the file>":
// "<resource material>"}). The object gets the model's Animation player.
class Model : public Component {
public:
    std::string model;
    ModelLoader::MaterialMap materials;

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;

    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

} // namespace engine
