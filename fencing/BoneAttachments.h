#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

// Puts objects under the bones of a fencer model when the fencer is created: the blade's
// detectors and colliders, the body collider. Placed after the "Model" component, so the
// bones exist. Scene data: "attach": [{"bone": "<path or name of the bone>", "tag", "layer",
// "components": [<components added to the bone itself>], "children": [<objects in the
// template format>]}].
class BoneAttachments : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void configure(const engine::SceneData& data) override;
    void checkNested(const nlohmann::json& entry, const std::string& source, const std::string& path,
                     std::vector<std::string>& problems) const override;
    void awake() override;

private:
    nlohmann::json attach_ = nlohmann::json::array();
};
