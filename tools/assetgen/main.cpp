// assetgen: writes the game's generated assets from the recipes.
//
//   assetgen --recipes <resources/recipes> --out <resources root> [--stamp <file>] [--only
//   atlas|textures|audio]
//
// Output: UI/Atlas.png, UI/Atlas.rgba (and UI/Atlas_<n>.* for further pages), UI/Atlas.json, Texture/*.png,
// AudioClips/*.wav.
#include "AssetError.h"
#include "AtlasBuilder.h"
#include "AudioBuilder.h"
#include "RecipeFile.h"
#include "SpriteFactory.h"
#include "Style.h"
#include "TextRenderer.h"
#include "TextureBuilder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>

namespace {
// Returns 2 for a bad command line, which callers can tell from the 1 of a failed generation.
int usage(const char* message) {
    std::cerr << "assetgen: " << message << "\n"
              << "usage: assetgen --recipes DIR --out DIR [--stamp FILE] [--only atlas|textures|audio]\n";
    return 2;
}

// Returns only the inner "defs" object. The tests run in this order so that operator[] is reached
// only when the key exists.
nlohmann::json mergedDefs(const std::string& recipes) {
    nlohmann::json defs = RecipeFile::readWithParts(recipes + "/defs.json");
    if (!defs.is_object() || !defs.contains("defs") || !defs["defs"].is_object()) {
        throw AssetError(recipes + "/defs.json: needs an object \"defs\"");
    }
    return defs["defs"];
}
} // namespace

int main(int argc, char** argv) {
    std::string recipes;
    std::string out;
    std::string stamp;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own `i`, so the value is not read again as an option. Whatever
        // follows is taken as the value, even another option: "--recipes --out x" sets recipes to
        // "--out" and then rejects "x".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--recipes")
            ok = value(recipes);
        else if (arg == "--out")
            ok = value(out);
        else if (arg == "--stamp")
            ok = value(stamp);
        else if (arg == "--only")
            ok = value(only);
        else
            return usage(("unknown option " + arg).c_str());
        if (!ok) return usage(("missing value after " + arg).c_str());
    }
    // An option given with an empty value counts as absent here.
    if (recipes.empty() || out.empty()) return usage("--recipes and --out are required");
    if (!only.empty() && only != "atlas" && only != "textures" && only != "audio")
        return usage("bad --only value");

    const auto start = std::chrono::steady_clock::now();
    try {
        namespace fs = std::filesystem;
        // The folders are made before the audio thread starts, and all three are made even with
        // --only. Existing folders are no error.
        for (const char* sub : {"UI", "Texture", "AudioClips"})
            fs::create_directories(fs::path(out) / sub);
        // Audio needs no font, so it is made on its own thread while the images are drawn.
        std::future<std::size_t> audioClips;
        if (only.empty() || only == "audio") {
            // Capturing by reference works because both strings outlive the try block, and a
            // future from std::async waits for its thread when destroyed. If image work throws,
            // the audio thread therefore still ends before the handlers below run.
            audioClips = std::async(std::launch::async, [&recipes, &out] {
                const std::string path = recipes + "/audio.json";
                const AudioBuilder audio(RecipeFile::readWithParts(path), path);
                return audio.write(out + "/AudioClips").size();
            });
        }
        // The style, defs and font load for every --only value, so they must be valid for an audio
        // run too. The font path comes from the style, which is why the style is first.
        const Style style = Style::load(recipes + "/style.json");
        const nlohmann::json defs = mergedDefs(recipes);
        const TextRenderer text(style.fontPath);
        const SpriteFactory factory(style, defs, text);

        if (only.empty() || only == "atlas") {
            const std::string path = recipes + "/atlas.json";
            const AtlasBuilder atlas(factory, RecipeFile::readWithParts(path), path);
            const AtlasBuilder::Result r = atlas.write(out + "/UI");
            std::cout << "assetgen: atlas of " << r.pages << (r.pages == 1 ? " page " : " pages ") << r.width
                      << "x" << r.height << " with " << r.spriteCount << " sprites\n";
        }
        if (only.empty() || only == "textures") {
            const std::string path = recipes + "/textures.json";
            const TextureBuilder textures(factory, style, RecipeFile::readWithParts(path), path);
            std::cout << "assetgen: " << textures.write(out + "/Texture").size() << " textures\n";
        }
        // valid() is false when no audio was asked for. get() waits for the thread and rethrows
        // its exception here, inside the try block.
        if (audioClips.valid()) std::cout << "assetgen: " << audioClips.get() << " audio clips\n";
        // Written last, so a failure in any requested output leaves the stamp untouched.
        if (!stamp.empty()) {
            std::ofstream s(stamp);
            s << "generated\n";
            if (!s) throw AssetError("cannot write stamp \"" + stamp + "\"");
        }
    } catch (const AssetError& e) {
        std::cerr << "assetgen: error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // JSON and filesystem exceptions end up here.
        std::cerr << "assetgen: error: " << e.what() << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "assetgen: done in " << seconds << " s\n";
    return 0;
}
