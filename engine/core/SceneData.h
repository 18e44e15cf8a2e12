#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// The fields a scene or template file sets on one component, with typed readers that
// fall back to a default when a field is absent or of another kind.
class SceneData {
public:
    SceneData() : json_(nlohmann::json::object()) {}
    explicit SceneData(nlohmann::json json) : json_(std::move(json)) {}

    const nlohmann::json& json() const { return json_; }
    bool has(const std::string& key) const { return json_.is_object() && json_.contains(key); }
    float getFloat(const std::string& key, float def = 0.f) const;
    int getInt(const std::string& key, int def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    glm::vec2 getVec2(const std::string& key, glm::vec2 def = glm::vec2(0.f)) const;
    glm::vec3 getVec3(const std::string& key, glm::vec3 def = glm::vec3(0.f)) const;
    glm::vec4 getVec4(const std::string& key, glm::vec4 def = glm::vec4(0.f)) const;
    std::vector<std::string> getStrings(const std::string& key) const;
    std::vector<float> getFloats(const std::string& key) const;
    SceneData child(const std::string& key) const;

private:
    nlohmann::json json_;
};

} // namespace engine
