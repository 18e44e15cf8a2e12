/*
 * Turns a type and a name into a shared asset. A lookup tries the cache first, then resolves the
 * name to a file under the root and runs the loader registered for the type; templates take their
 * own path but share the cache. Instances form a chain through g_current and previous_, the newest
 * being current.
 */
#include "engine/resources/Resources.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
Resources* g_current = nullptr;

// Compares whole path parts, so "a/../b" is refused while "a..b" passes.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
} // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)), previous_(g_current) {
    g_current = this;
    // The empty extension comes last: "a.json" is tried as "a.json.csv", "a.json.txt" and
    // "a.json.json" before the plain name.
    registerLoader<TextAsset>(
        {".csv", ".txt", ".json", ""},
        [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<TextAsset> {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::ostringstream ss;
            ss << in.rdbuf();
            auto t = std::make_shared<TextAsset>();
            t->path = file.string();
            t->text = ss.str();
            return t;
        });
}

Resources::~Resources() {
    if (g_current == this) g_current = previous_;
}

Resources& Resources::current() {
    // Constructing the fallback also sets g_current, so hasCurrent() is true from then on.
    if (!g_current) {
        // A default root keeps lookups safe before start-up has configured one.
        static Resources fallback(std::filesystem::current_path() / "resources");
        return fallback;
    }
    return *g_current;
}

bool Resources::hasCurrent() {
    return g_current != nullptr;
}

std::optional<std::filesystem::path> Resources::resolve(const std::string& name,
                                                        const std::vector<std::string>& extensions) const {
    if (!safeName(name)) return std::nullopt;
    for (const auto& ext : extensions) {
        std::filesystem::path p = root_ / (name + ext);
        // With an error code, a file that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::shared_ptr<void> Resources::loadAny(std::type_index type, const std::string& name) {
    // The type is part of the key, so one name can hold a separate asset for each type. Assets put
    // in by add() are found here even when their type has no loader.
    auto key = std::make_pair(type, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        Log::error("no loader for the kind of resource '" + name + "'");
        return nullptr;
    }
    auto file = resolve(name, lit->second.extensions);
    if (!file) return nullptr;
    auto asset = lit->second.load(*file, name);
    // Failures are not cached, so the next load tries the file again.
    if (asset) cache_[key] = asset;
    return asset;
}

std::shared_ptr<const TextAsset> Resources::loadText(const std::string& name) {
    return load<TextAsset>(name);
}

std::shared_ptr<const Template> Resources::loadTemplate(const std::string& name) {
    // The cache key includes the folder, so keep<Template>() must be given "Prefabs/X", not "X".
    std::string full = std::string(kTemplateFolder) + name;
    auto key = std::make_pair(std::type_index(typeid(Template)), full);
    if (auto it = cache_.find(key); it != cache_.end())
        return std::static_pointer_cast<const Template>(it->second);
    auto text = resolve(full, {".json"});
    if (!text) return nullptr;
    std::ifstream in(*text, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto json = JsonText::parse(ss.str(), error);
    if (json.is_discarded() || !json.is_object()) {
        Log::error("template " + text->string() + " is not a valid JSON object" +
                   (error.empty() ? std::string() : " (" + error + ")"));
        return nullptr;
    }
    auto tpl = std::make_shared<Template>(text->string(), std::move(json));
    cache_[key] = tpl;
    return tpl;
}

std::size_t Resources::unloadUnused() {
    std::size_t released = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 is the cache's own reference. An asset held only by another cached asset
        // that comes later in the map survives this pass and can go in the next.
        if (it->second.use_count() == 1 && kept_.count(it->first) == 0) {
            it = cache_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

} // namespace engine
