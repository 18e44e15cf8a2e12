/*
 * Renders the effects and then the songs of a recipe, writes each as a WAV file named after its
 * clip, and returns the names in that order. An error stops the run at once, and the files written
 * before it stay in the folder.
 */
#include "AudioBuilder.h"

#include "AssetError.h"
#include "MusicComposer.h"
#include "RecipeFile.h"
#include "SoundEffectSynth.h"
#include "WavWriter.h"

#include <set>

AudioBuilder::AudioBuilder(nlohmann::json recipe, std::string recipePath)
    : recipe_(std::move(recipe)), path_(std::move(recipePath)) {}

std::vector<std::string> AudioBuilder::write(const std::string& clipDir) const {
    const int rate = recipe_.value("sampleRate", 22050);
    if (rate != 22050 && rate != 44100) throw AssetError(path_ + ": \"sampleRate\" must be 22050 or 44100");
    const float minMusic = recipe_.value("minimumMusicSeconds", 20.0f);
    std::vector<std::string> names;
    std::set<std::string> seen;
    // Effects and songs share one set of names because their files share one folder. It is called
    // before the write, so a duplicate throws before it can overwrite the first clip.
    auto remember = [&](const std::string& name) {
        if (!seen.insert(name).second) throw AssetError(path_ + ": clip \"" + name + "\" is defined twice");
        names.push_back(name);
    };
    for (const auto& e : RecipeFile::require(recipe_, "effects", path_)) {
        const AudioBuffer b = SoundEffectSynth::renderEffect(e, rate, path_);
        remember(e["name"].get<std::string>());
        WavWriter::write(clipDir + "/" + names.back() + ".wav", b);
    }
    for (const auto& song : RecipeFile::require(recipe_, "music", path_)) {
        const AudioBuffer b = MusicComposer::compose(song, rate, path_);
        const std::string name = song["name"].get<std::string>();
        // Measured on the rendered song, before its name is recorded or its file written.
        if (b.seconds() < minMusic) {
            throw AssetError(path_ + ": song \"" + name + "\" lasts " + std::to_string(b.seconds()) +
                             " s, shorter than the " + std::to_string(minMusic) + " s a loop must last");
        }
        remember(name);
        WavWriter::write(clipDir + "/" + name + ".wav", b);
    }
    return names;
}
