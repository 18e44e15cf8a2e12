/*
 * Reads typed values from a JSON node and falls back without a message when the data does not fit.
 * The getters look a key up through field(), which gives null for a missing key or a node that is
 * not an object, and test the value's kind before converting it. Single values fall back to the
 * caller's default, lists to an empty vector.
 */
#include "engine/core/SceneData.h"

namespace engine {

namespace {
const nlohmann::json* field(const nlohmann::json& j, const std::string& key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
template <int N> bool readVec(const nlohmann::json* f, float* out) {
    // Longer lists pass and their extra elements are ignored: [1, 2, 3, 4] read as three gives 1,
    // 2, 3. All N elements are tested before the first write, so out is untouched on failure.
    if (!f || !f->is_array() || f->size() < N) return false;
    for (int i = 0; i < N; ++i) {
        if (!(*f)[static_cast<std::size_t>(i)].is_number()) return false;
    }
    for (int i = 0; i < N; ++i)
        out[i] = (*f)[static_cast<std::size_t>(i)].get<float>();
    return true;
}
} // namespace

float SceneData::getFloat(const std::string& key, float def) const {
    auto* f = field(json_, key);
    return f && f->is_number() ? f->get<float>() : def;
}
int SceneData::getInt(const std::string& key, int def) const {
    auto* f = field(json_, key);
    if (!f || !f->is_number()) return def;
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return f->is_number_integer() ? f->get<int>() : static_cast<int>(f->get<double>());
}
bool SceneData::getBool(const std::string& key, bool def) const {
    auto* f = field(json_, key);
    if (!f) return def;
    if (f->is_boolean()) return f->get<bool>();
    // A number counts as true unless it is zero, so 0.5 is true; a text gives def.
    if (f->is_number()) return f->get<double>() != 0.0;
    return def;
}
std::string SceneData::getString(const std::string& key, const std::string& def) const {
    auto* f = field(json_, key);
    return f && f->is_string() ? f->get<std::string>() : def;
}
glm::vec2 SceneData::getVec2(const std::string& key, glm::vec2 def) const {
    float v[2];
    return readVec<2>(field(json_, key), v) ? glm::vec2(v[0], v[1]) : def;
}
glm::vec3 SceneData::getVec3(const std::string& key, glm::vec3 def) const {
    float v[3];
    return readVec<3>(field(json_, key), v) ? glm::vec3(v[0], v[1], v[2]) : def;
}
glm::vec4 SceneData::getVec4(const std::string& key, glm::vec4 def) const {
    float v[4];
    return readVec<4>(field(json_, key), v) ? glm::vec4(v[0], v[1], v[2], v[3]) : def;
}
std::vector<std::string> SceneData::getStrings(const std::string& key) const {
    std::vector<std::string> out;
    auto* f = field(json_, key);
    // Elements of another kind are dropped, so later ones move up: ["a", 3, "b"] gives "a" and
    // "b".
    if (f && f->is_array())
        for (auto& e : *f)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}
std::vector<float> SceneData::getFloats(const std::string& key) const {
    std::vector<float> out;
    auto* f = field(json_, key);
    if (f && f->is_array())
        for (auto& e : *f)
            if (e.is_number()) out.push_back(e.get<float>());
    return out;
}
SceneData SceneData::child(const std::string& key) const {
    auto* f = field(json_, key);
    return f ? SceneData(*f) : SceneData();
}

} // namespace engine
