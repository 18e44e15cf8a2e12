#pragma once

#include "engine/core/AsyncOperation.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class World;

// The registry of scenes and the switch between them. A scene is a data file
// ("Scenes/<name>.json": {"objects": [...]}) or a builder function. A requested switch
// takes effect when the frame ends; a background load reads and parses the file off the
// main thread and switches in at the end of a later frame.
class SceneLoader {
public:
    using Builder = std::function<void()>;

    explicit SceneLoader(World& world);
    ~SceneLoader();

    // Reads "Scenes/index.json" ({"scenes": [names]}) from the resources, if present.
    void loadIndex();
    // Checks every scene of the index and every template under Prefabs/ against the fields
    // their components declare, without playing them: one line per problem, naming the
    // file, the object's path and the field (see ObjectBuilder::check).
    static std::vector<std::string> checkFiles();
    void registerScene(const std::string& name, const std::string& resourceName);
    void registerBuilder(const std::string& name, Builder builder);
    bool has(const std::string& name) const;
    std::vector<std::string> sceneNames() const;

    bool loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Switches now (used at start-up, before the first frame).
    bool loadSceneImmediately(const std::string& name);

    const std::string& activeSceneName() const;
    const std::vector<std::string>& scenesEntered() const { return entered_; }
    bool switchPending() const { return !pendingName_.empty() || async_ != nullptr; }

    // End of frame: performs a requested switch.
    void processPending();
    void addLoadedListener(std::function<void(const std::string&)> listener);
    // After each switch, hand the heap the scenes freed back to the system (a windowed run,
    // whose peak memory comes with the first frames of the new scene; a headless one would
    // only fault the pages in again).
    void setReturnFreedMemory(bool on) { returnFreed_ = on; }

    // A load failure that leaves a scene unplayable: a scene file that cannot be read, or
    // something the scene needs (a model, a template) that cannot be loaded. The message
    // names the file; the program decides what follows (stop headless, or tell the player
    // and go back to the main menu). The first report stands until cleared.
    void reportUnplayable(const std::string& message);
    const std::string& unplayable() const { return unplayable_; }
    void clearUnplayable() { unplayable_.clear(); }

private:
    struct Parsed {
        bool ok = false;
        std::string error;
        nlohmann::json json;
        std::string source; // the file read
    };
    Parsed readScene(const std::string& name) const;
    bool switchTo(const std::string& name, const Parsed& parsed);

    World& world_;
    std::map<std::string, std::string> files_;
    std::map<std::string, Builder> builders_;
    bool returnFreed_ = false;
    std::string pendingName_;
    std::shared_ptr<AsyncOperation> async_;
    std::future<Parsed> asyncResult_;
    long long asyncRequestFrame_ = 0;
    std::vector<std::string> entered_;
    std::vector<std::function<void(const std::string&)>> listeners_;
    std::string unplayable_;
};

} // namespace engine
