#pragma once

#include "AudioBuffer.h"

#include <nlohmann/json.hpp>
#include <string>

class Rng;

// Oscillators, envelopes and filters shared by the effects and the music.
//
// A voice recipe: {"wave": sine|triangle|square|pulse|saw|noise|organ|pluck|metal|voice,
//  "freq": Hz or "note": "C5", "freqEnd"/"noteEnd" (exponential glide), "start": s, "dur": s,
//  "attack": s, "decay": 1/s (exponential fall, 0 = held), "release": s (fade at the end),
//  "volume", "vibrato": [rate Hz, depth as a fraction of the pitch], "pulseWidth",
//  "lowpass"/"highpass"/"bandpass": Hz, "q", "vowels": [[f1,f2,f3], ...] (voice: formants glide
//  from the first vowel to the last), "notes": ["C5","E5",..] with "step": s (one voice per note)}.
class SoundEffectSynth {
public:
    struct Voice {
        std::string wave = "sine";
        float freq = 440.0f;
        float freqEnd = 0.0f; // 0: no glide
        float start = 0.0f;
        float dur = 0.2f;
        float attack = 0.005f;
        float decay = 0.0f;
        float release = 0.02f;
        float volume = 0.5f;
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;
        float pulseWidth = 0.5f;
        float lowpass = 0.0f;
        float highpass = 0.0f;
        float bandpass = 0.0f;
        float q = 0.8f;
        std::vector<std::array<float, 3>> vowels;
    };

    static Voice parseVoice(const nlohmann::json& j, const std::string& where);
    // Mixes one voice into the buffer; `seed` makes noise and plucks repeatable.
    static void render(AudioBuffer& out, const Voice& v, std::uint64_t seed);
    // A whole effect: {"duration": s, "layers": [voice, ...], "peak": 0..1}.
    static AudioBuffer renderEffect(const nlohmann::json& effect, int sampleRate, const std::string& where);
};
