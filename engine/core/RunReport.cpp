/*
 * Collects named JSON values in one store that is shared by all callers and created on first use.
 */
#include "engine/core/RunReport.h"

namespace engine {

namespace {
nlohmann::json& store() {
    static nlohmann::json s = nlohmann::json::object();
    return s;
}
} // namespace

void RunReport::set(const std::string& key, nlohmann::json value) {
    store()[key] = std::move(value);
}

void RunReport::append(const std::string& key, nlohmann::json value) {
    auto& s = store();
    // An existing value that is not an array is discarded: set() with 5, then append() with 7,
    // leaves [7].
    if (!s.contains(key) || !s[key].is_array()) s[key] = nlohmann::json::array();
    s[key].push_back(std::move(value));
}

const nlohmann::json& RunReport::sections() {
    return store();
}
void RunReport::clear() {
    store() = nlohmann::json::object();
}

} // namespace engine
