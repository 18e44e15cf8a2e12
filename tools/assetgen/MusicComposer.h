#pragma once

#include "AudioBuffer.h"

#include <nlohmann/json.hpp>
#include <string>

// Composes and renders a looping music track from a song recipe: a key and
// scale, a chord progression (roman numerals, one chord per bar), a phrase
// form ("ABAC": one letter per two bars, equal letters repeat their melody,
// fitted to the chords underneath), and parts for lead, bass, pad, arpeggio,
// drone and drums given as 16th-note step patterns. The track is an exact
// number of bars and wraps its tails into its start, so it loops seamlessly.
class MusicComposer {
public:
    static AudioBuffer compose(const nlohmann::json& song, int sampleRate, const std::string& where);
};
