#pragma once

#include "engine/core/Template.h"
#include "engine/resources/TextAsset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// Loads resources by folder and name ("CSVData/CSV_City", "Materials/PlayerScore") from
// the resources root. Everything loaded is cached and shared: two loads of one name give
// the same object, so a material changed is changed for everyone who uses it.
// unloadUnused() releases what nothing holds any more.
class Resources {
public:
    // Loader of one asset type: gets the resolved file and the resource name; returns
    // nothing when the file cannot be read (after logging why).
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& name)>;

    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The Resources of the running game (the most recently constructed one).
    static Resources& current();
    static bool hasCurrent();

    const std::filesystem::path& root() const { return root_; }

    // The file for a resource name, trying each extension in turn (an empty one means
    // the name as it stands). Names that would leave the root are refused.
    std::optional<std::filesystem::path> resolve(const std::string& name,
                                                 const std::vector<std::string>& extensions) const;

    std::shared_ptr<const TextAsset> loadText(const std::string& name);
    // Templates live in "Prefabs/"; the name is given without the folder.
    std::shared_ptr<const Template> loadTemplate(const std::string& name);

    template <class T> void registerLoader(std::vector<std::string> extensions, Loader<T> loader) {
        loaders_[std::type_index(typeid(T))] =
            LoaderEntry{std::move(extensions),
                        [loader](const std::filesystem::path& f,
                                 const std::string& n) -> std::shared_ptr<void> { return loader(f, n); }};
    }
    template <class T> std::shared_ptr<T> load(const std::string& name) {
        return std::static_pointer_cast<T>(loadAny(std::type_index(typeid(T)), name));
    }
    // Puts an asset made at run time into the cache under a name.
    template <class T> void add(const std::string& name, std::shared_ptr<T> asset) {
        cache_[{std::type_index(typeid(T)), name}] = std::move(asset);
    }

    // Keeps a cached asset through unloadUnused(): for assets that most scenes use and that
    // are costly to read again (the fencer model).
    template <class T> void keep(const std::string& name) {
        kept_.insert({std::type_index(typeid(T)), name});
    }

    // Drops cached assets that nothing else holds and that are not kept. Returns how many
    // were released.
    std::size_t unloadUnused();
    std::size_t cachedCount() const { return cache_.size(); }

    static constexpr const char* kTemplateFolder = "Prefabs/";

private:
    struct LoaderEntry {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)> load;
    };
    std::shared_ptr<void> loadAny(std::type_index type, const std::string& name);

    std::filesystem::path root_;
    std::map<std::type_index, LoaderEntry> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::set<std::pair<std::type_index, std::string>> kept_;
    Resources* previous_ = nullptr;
};

} // namespace engine
