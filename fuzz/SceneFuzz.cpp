// Fuzz target: a scene file and an object template of any content, read by the engine's
// scene loader and template loader with every component type of the game registered,
// then one frame run over what they built.
#include "bout/BoutComponents.h"
#include "career/CareerComponents.h"
#include "fencing/FencingComponents.h"
#include "framework/FrameworkComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {
// Set up once and shared by all inputs. The engine is handed raw pointers to its frame systems, so
// this struct keeps ownership and must hold them for as long as frames are run.
struct Game {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::unique_ptr<engine::FrameSystem>> systems;

    Game() {
        engine::Log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-fuzz-scene-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, which is why it gets the string's
        // mutable data. Working on a copy keeps the fuzzed files out of the source resources.
        dir = mkdtemp(pattern.data());
        // The game's own tables, scenes and templates, beside which the fuzzed files sit.
        std::filesystem::copy(FENCING_SOURCE_RESOURCES, dir, std::filesystem::copy_options::recursive);
        engine::EngineConfig config;
        config.resourcesRoot = dir;
        config.headless = true;
        config.seed = 1;
        engine = std::make_unique<engine::Engine>(config);
        engine::registerPhysicsComponents();
        engine::registerAnimationComponents();
        engine::registerRenderComponents();
        engine::registerAudioComponents();
        engine::registerUIComponents();
        registerFrameworkComponents();
        registerFencingComponents();
        registerCareerComponents();
        registerBoutComponents();
        // The raw pointer goes to the engine before the move, because `s` is empty afterwards.
        auto join = [this](std::unique_ptr<engine::FrameSystem> s) {
            engine->addSystem(s.get());
            systems.push_back(std::move(s));
        };
        join(std::make_unique<engine::PhysicsSystem>());
        join(std::make_unique<engine::AnimationSystem>());
        join(std::make_unique<engine::UISystem>());
        join(engine::RenderSystem::createHeadless());
        join(engine::AudioSystem::createSilent());
        engine->scenes().registerScene("Fuzz", "Scenes/Fuzz");
        // A scene with nothing in it, loaded after each input to replace whatever the fuzzed files
        // built.
        engine->scenes().registerBuilder("Empty", [] {});
    }
};

void write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Constructed on the first call only, since copying the resources and building the engine for
    // each input would be far too slow.
    static Game game;
    // The same bytes serve as scene and as template, so one input exercises both loaders.
    write(game.dir / "Scenes" / "Fuzz.json", data, size);
    write(game.dir / "Prefabs" / "Fuzz.json", data, size);
    // The two file names are the same for each input, so resources the previous one left unused
    // are let go before the new bytes are loaded.
    engine::Resources::current().unloadUnused();
    // A refused scene gets no frame, but the template is still tried below.
    if (game.engine->scenes().loadSceneImmediately("Fuzz")) game.engine->runFrame(1.f / 60.f);
    if (auto tpl = engine::Resources::current().loadTemplate("Fuzz")) {
        // The new objects go into whichever scene is current, and the frame that follows runs
        // their components.
        tpl->instantiate();
        game.engine->runFrame(1.f / 60.f);
    }
    // The fuzzed scene is replaced and one more frame is run, so the next input starts from the
    // empty scene.
    game.engine->scenes().loadSceneImmediately("Empty");
    game.engine->runFrame(1.f / 60.f);
    return 0;
}
