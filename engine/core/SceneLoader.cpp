/*
 * Keeps the known scenes by name and replaces the active one, from a JSON file or a builder
 * function. loadScene and loadSceneAsync only leave a request, which processPending carries out
 * later, while loadSceneImmediately does the work at once. All of them end in switchTo, which
 * unloads the old scene, builds the new one in a World batch and then tells the listeners. Reading
 * comes before unloading, so a file that fails to parse leaves the current scene in place and is
 * passed to reportUnplayable.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// The scene just left and the text of the one just built are freed by now: hand those
// pages back to the system, so that what the new scene uploads and draws first (the UI
// atlas, the shader variants) does not come on top of them in the peak.
void returnFreedMemory(bool on) {
#if defined(__GLIBC__)
    // The argument 0 asks glibc to keep no spare space at the top of the heap.
    if (on) malloc_trim(0);
#else
    (void)on;
#endif
}
// activeSceneName returns a reference, so its answer before the first switch needs an object that
// outlives the call.
const std::string kNoScene;

struct ParsedFile {
    bool ok = false;
    std::string error;
    nlohmann::json json;
};

// Used on the main thread and by the background load alike, so it works from its argument and
// touches no SceneLoader member. Failures come back in error with ok left false.
ParsedFile parseFile(const std::filesystem::path& file) {
    ParsedFile out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot read " + file.string();
        return out;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string error;
    out.json = JsonText::parse(ss.str(), error);
    if (out.json.is_discarded()) {
        out.error = file.string() + ": " + error;
        return out;
    }
    // The order matters: contains comes before operator[], which would insert a missing key into
    // this non-const object. Once this passes, switchTo can walk "objects" without testing it
    // again.
    if (!out.json.is_object() || !out.json.contains("objects") || !out.json["objects"].is_array()) {
        out.error = file.string() + ": a scene file needs an \"objects\" list";
        return out;
    }
    out.ok = true;
    return out;
}
} // namespace

SceneLoader::SceneLoader(World& world) : world_(world) {}

SceneLoader::~SceneLoader() {
    // get() leaves the future invalid, and waiting on an invalid future is undefined, hence the
    // test.
    if (asyncResult_.valid()) asyncResult_.wait();
}

// A missing index is accepted silently, while a malformed one is logged and registers nothing. An
// entry "Menu" is registered as resource "Scenes/Menu"; entries that are not texts are skipped
// here and reported by checkFiles.
void SceneLoader::loadIndex() {
    auto text = Resources::current().loadText("Scenes/index");
    if (!text) return;
    std::string error;
    auto j = JsonText::parse(text->text, error);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::error(text->path + ": the scene index needs a \"scenes\" list of names");
        return;
    }
    for (auto& n : j["scenes"])
        if (n.is_string()) registerScene(n.get<std::string>(), "Scenes/" + n.get<std::string>());
}

// Being static, it reads the index afresh and does not see scenes added through registerScene or
// registerBuilder. A bad entry adds its line and the loop moves on, so one run lists the problems
// of the remaining files too.
std::vector<std::string> SceneLoader::checkFiles() {
    std::vector<std::string> out;
    Resources& res = Resources::current();
    auto index = res.loadText("Scenes/index");
    if (!index) {
        out.push_back("Scenes/index.json: not found under " + res.root().string());
    } else {
        auto j = nlohmann::json::parse(index->text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
            out.push_back(index->path + ": the scene index needs a \"scenes\" list of names");
        } else {
            for (auto& n : j["scenes"]) {
                if (!n.is_string()) {
                    out.push_back(index->path + ": a scene name is not a text");
                    continue;
                }
                auto file = res.resolve("Scenes/" + n.get<std::string>(), {".json"});
                if (!file) {
                    out.push_back(index->path + ": scene '" + n.get<std::string>() + "': file Scenes/" +
                                  n.get<std::string>() + ".json not found");
                    continue;
                }
                ParsedFile f = parseFile(*file);
                if (!f.ok) {
                    out.push_back(f.error);
                    continue;
                }
                for (auto& node : f.json["objects"])
                    for (auto& p : ObjectBuilder::check(node, file->string()))
                        out.push_back(std::move(p));
            }
        }
    }
    std::error_code ec;
    const std::filesystem::path folder = res.root() / Resources::kTemplateFolder;
    std::vector<std::filesystem::path> templates;
    // The error_code forms keep a missing folder from throwing: ec is set, the loop does not run
    // and no template is checked.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") templates.push_back(it->path());
    // Directory iteration has no specified order; sorting keeps the report in the same order from
    // run to run.
    std::sort(templates.begin(), templates.end());
    for (auto& file : templates) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            out.push_back(file.string() + ": not a valid JSON object");
            continue;
        }
        for (auto& p : ObjectBuilder::check(j, file.string()))
            out.push_back(std::move(p));
    }
    return out;
}

void SceneLoader::registerScene(const std::string& name, const std::string& resourceName) {
    files_[name] = resourceName;
}

void SceneLoader::registerBuilder(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

bool SceneLoader::has(const std::string& name) const {
    return files_.count(name) || builders_.count(name);
}

// Files come first, then builders, each group sorted by its map. A name in both is listed once:
// files A and B with builders B and C give A, B, C.
std::vector<std::string> SceneLoader::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, f] : files_)
        out.push_back(n);
    for (auto& [n, b] : builders_)
        if (!files_.count(n)) out.push_back(n);
    return out;
}

const std::string& SceneLoader::activeSceneName() const {
    return entered_.empty() ? kNoScene : world_.activeSceneName();
}

// A builder takes precedence over a file of the same name and needs no reading, so it returns ok
// with no JSON. switchTo tests the builders first as well, and the two must agree.
SceneLoader::Parsed SceneLoader::readScene(const std::string& name) const {
    Parsed p;
    if (builders_.count(name)) {
        p.ok = true;
        return p;
    }
    auto it = files_.find(name);
    if (it == files_.end()) {
        p.error = "no scene named '" + name + "'";
        return p;
    }
    auto file = Resources::current().resolve(it->second, {".json"});
    if (!file) {
        p.error = "scene '" + name + "': file " + it->second + ".json not found under " +
                  Resources::current().root().string();
        return p;
    }
    ParsedFile f = parseFile(*file);
    p.ok = f.ok;
    p.error = f.error;
    p.json = std::move(f.json);
    p.source = file->string();
    return p;
}

// Checks only that the name is registered; an unreadable file comes to light in processPending. A
// second request before then replaces the first.
bool SceneLoader::loadScene(const std::string& name) {
    if (!has(name)) {
        Log::error("cannot load scene '" + name + "': no such scene");
        return false;
    }
    pendingName_ = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    if (!has(name)) {
        Log::error("cannot load scene '" + name + "': no such scene");
        // The caller still gets an operation, already finished as failed, and an earlier
        // background load is left undisturbed.
        op->finish(false);
        return op;
    }
    // Blocks the caller until the earlier parse has ended; its result is then taken and dropped
    // below.
    if (asyncResult_.valid()) asyncResult_.wait();
    if (async_) {
        // Only one background load at a time: the earlier one ends without switching in.
        Log::warning("background load of '" + async_->sceneName() + "' replaced by '" + name + "'");
        auto old = std::move(async_);
        async_.reset();
        if (asyncResult_.valid()) asyncResult_.get();
        old->finish(false);
    }
    async_ = op;
    // processPending asks for a later frame than this one, so a load requested in frame 100
    // switches in at the end of frame 101 at the earliest.
    asyncRequestFrame_ = Time::frameCount();
    if (builders_.count(name)) {
        // A builder has nothing to parse, so an already fulfilled promise supplies the future and
        // processPending can treat both kinds of scene alike.
        std::promise<Parsed> ready;
        Parsed p;
        p.ok = true;
        ready.set_value(std::move(p));
        asyncResult_ = ready.get_future();
    } else {
        // The file is resolved here so that the worker does not use Resources; it receives copies
        // and touches no member of the loader.
        auto file = Resources::current().resolve(files_[name], {".json"});
        std::string resourceName = files_[name];
        std::string root = Resources::current().root().string();
        // Without std::launch::async the library could defer the parse until get(), which would
        // run it on the calling thread.
        asyncResult_ = std::async(std::launch::async, [file, name, resourceName, root]() {
            Parsed p;
            if (!file) {
                p.error = "scene '" + name + "': file " + resourceName + ".json not found under " + root;
                return p;
            }
            ParsedFile f = parseFile(*file);
            p.ok = f.ok;
            p.error = f.error;
            p.json = std::move(f.json);
            p.source = file->string();
            return p;
        });
    }
    op->setProgress(0.1f);
    return op;
}

// Leaves pendingName_ and async_ alone, so a request already waiting is still carried out by a
// later processPending.
bool SceneLoader::loadSceneImmediately(const std::string& name) {
    bool switched = false;
    {
        // The inner block destroys the parsed JSON before returnFreedMemory runs; otherwise its
        // memory would still be in use and could not be handed back.
        Parsed p = readScene(name);
        if (!p.ok) {
            reportUnplayable("cannot load scene: " + p.error);
            return false;
        }
        switched = switchTo(name, p);
    }
    returnFreedMemory(returnFreed_);
    return switched;
}

// Callers must have seen parsed.ok, since a file scene needs its "objects" list here. The name
// enters entered_ before anything is built, so activeSceneName already asks the World while the
// first scene is being built.
bool SceneLoader::switchTo(const std::string& name, const Parsed& parsed) {
    world_.unloadScene(world_.activeScene());
    world_.beginScene(name);
    entered_.push_back(name);
    world_.beginBatch();
    if (auto it = builders_.find(name); it != builders_.end()) {
        it->second();
    } else {
        ObjectBuilder builder(world_, parsed.source.empty() ? "scene " + name : parsed.source);
        for (auto& node : parsed.json["objects"])
            builder.build(node, nullptr);
    }
    world_.endBatch();
    // Works on a copy because a listener may add another one, which could reallocate listeners_
    // during the loop. The added listener hears the next switch.
    auto listeners = listeners_;
    for (auto& l : listeners)
        l(name);
    return true;
}

void SceneLoader::reportUnplayable(const std::string& message) {
    Log::error(message);
    if (unplayable_.empty()) unplayable_ = message;
}

void SceneLoader::addLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

// Performs at most one switch per call. When a direct request and a background load are both
// waiting, the direct one goes first and the background one switches in at a later call.
void SceneLoader::processPending() {
    // A direct switch request wins over a background load still in flight.
    if (!pendingName_.empty()) {
        std::string name = std::move(pendingName_);
        // Cleared before the switch, so a loadScene made while the new scene is built, or by a
        // listener, is kept for the next call.
        pendingName_.clear();
        {
            Parsed p = readScene(name);
            if (!p.ok) {
                reportUnplayable("cannot load scene: " + p.error);
                return;
            }
            switchTo(name, p);
        }
        returnFreedMemory(returnFreed_);
        return;
    }
    if (async_ && Time::frameCount() > asyncRequestFrame_) {
        auto op = std::move(async_);
        async_.reset();
        {
            // get() waits if the parse is still running, so the switch is not put off to another
            // frame.
            Parsed p = asyncResult_.get();
            if (!p.ok) {
                reportUnplayable("cannot load scene: " + p.error);
                op->finish(false);
                return;
            }
            switchTo(op->sceneName(), p);
        }
        // Finished only after switchTo, so whoever follows the operation finds the new scene built
        // and its listeners already called.
        op->finish(true);
        returnFreedMemory(returnFreed_);
    }
}

} // namespace engine
