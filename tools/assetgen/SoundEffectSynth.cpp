/*
 * Turns JSON recipes into mixed sound effects. Control starts in renderEffect, which expands each
 * layer into voices; parseVoice checks a voice and fills in defaults, and render adds its samples
 * to the shared buffer. Within render a sample passes from the oscillator through the optional
 * vowel formants, then the low-, high- and band-pass filters, then the envelope. Random material
 * is seeded from the effect's name and the order of its voices, so an unchanged recipe sounds the
 * same again.
 */
#include "SoundEffectSynth.h"

#include "AssetError.h"
#include "Biquad.h"
#include "Pitch.h"
#include "RecipeFile.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The note name wins when both keys are present, and a bad name is an error rather than a reason
// to try the frequency.
float noteOrFreq(const nlohmann::json& j, const char* noteKey, const char* freqKey, float fallback,
                 const std::string& where) {
    if (j.contains(noteKey)) {
        const int m = Pitch::midi(j[noteKey].get<std::string>());
        if (m < 0) throw AssetError(where + ": \"" + j[noteKey].get<std::string>() + "\" is not a note name");
        return Pitch::frequency(m);
    }
    if (j.contains(freqKey)) return j[freqKey].get<float>();
    return fallback;
}

// Gives a name the same seed on every run, which std::hash does not promise across library
// implementations. The multiplication wraps modulo 2^64, which is well defined for unsigned
// values.
std::uint64_t hashName(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}
} // namespace

SoundEffectSynth::Voice SoundEffectSynth::parseVoice(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw AssetError(where + ": a voice must be an object");
    Voice v;
    v.wave = j.value("wave", v.wave);
    static const char* waves[] = {"sine",  "triangle", "square", "pulse", "saw",
                                  "noise", "organ",    "pluck",  "metal", "voice"};
    if (std::find(std::begin(waves), std::end(waves), v.wave) == std::end(waves)) {
        throw AssetError(where + ": unknown wave \"" + v.wave + "\"");
    }
    v.freq = noteOrFreq(j, "note", "freq", v.freq, where);
    // The fallback is 0, which render() reads as "no glide", rather than the starting pitch.
    v.freqEnd = noteOrFreq(j, "noteEnd", "freqEnd", 0.0f, where);
    v.start = j.value("start", v.start);
    v.dur = j.value("dur", v.dur);
    v.attack = j.value("attack", v.attack);
    v.decay = j.value("decay", v.decay);
    v.release = j.value("release", v.release);
    v.volume = j.value("volume", v.volume);
    if (j.contains("vibrato")) {
        v.vibratoRate = j["vibrato"].at(0).get<float>();
        v.vibratoDepth = j["vibrato"].at(1).get<float>();
    }
    v.pulseWidth = j.value("pulseWidth", v.pulseWidth);
    v.lowpass = j.value("lowpass", v.lowpass);
    v.highpass = j.value("highpass", v.highpass);
    v.bandpass = j.value("bandpass", v.bandpass);
    v.q = j.value("q", v.q);
    if (j.contains("vowels")) {
        for (const auto& f : j["vowels"])
            v.vowels.push_back({f.at(0).get<float>(), f.at(1).get<float>(), f.at(2).get<float>()});
    }
    // render() divides by the duration to place the glide and the vowels.
    if (v.dur <= 0.0f) throw AssetError(where + ": \"dur\" must be positive");
    return v;
}

void SoundEffectSynth::render(AudioBuffer& out, const Voice& v, std::uint64_t seed) {
    const int sr = out.sampleRate();
    const auto n = static_cast<long long>(std::ceil(v.dur * static_cast<float>(sr)));
    const auto first = static_cast<long long>(std::llround(v.start * static_cast<float>(sr)));
    Rng rng(seed);
    // Filter state belongs to this one call, so no ringing carries over from one voice to the
    // next.
    Biquad lp, hp, bp;
    if (v.lowpass > 0) lp.set(Biquad::Type::LowPass, v.lowpass, 0.707f, sr);
    if (v.highpass > 0) hp.set(Biquad::Type::HighPass, v.highpass, 0.707f, sr);
    if (v.bandpass > 0) bp.set(Biquad::Type::BandPass, v.bandpass, v.q, sr);
    Biquad formants[3];
    std::vector<float> pluck;
    std::size_t pluckPos = 0;
    if (v.wave == "pluck") {
        // The noise loop holds one period of the note: a 441 Hz pluck at 44100 samples per second
        // gets 100 entries. The length is fixed here, so glide and vibrato do not bend a pluck.
        const std::size_t len =
            std::max<std::size_t>(2, static_cast<std::size_t>(static_cast<float>(sr) / v.freq));
        pluck.resize(len);
        for (float& s : pluck)
            s = rng.range(-1.0f, 1.0f);
    }
    float phase = 0.0f;
    float phase2 = 0.0f;
    float phase3 = 0.0f;
    float metalPhase[4] = {0, 0, 0, 0};
    const float metalRatio[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float metalGain[4] = {1.0f, 0.6f, 0.35f, 0.2f};
    float triState = 0.0f;
    for (long long i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sr);
        const float u = t / v.dur;
        float f = v.freq;
        // Equal times cover equal pitch ratios: a glide from 440 to 880 Hz passes about 622 Hz
        // halfway, not 660.
        if (v.freqEnd > 0.0f) f = v.freq * std::pow(v.freqEnd / v.freq, u);
        if (v.vibratoRate > 0.0f) f *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        const float dt = f / static_cast<float>(sr);
        float s = 0.0f;
        if (v.wave == "sine") {
            s = std::sin(kTwoPi * phase);
        } else if (v.wave == "triangle") {
            // Integrated band-limited square.
            float sq = phase < 0.5f ? 1.0f : -1.0f;
            sq += polyBlep(phase, dt);
            sq -= polyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
            // Half a cycle lasts 0.5 / dt samples and each adds 4 * dt, so the wave travels 2
            // units, from -1 to 1. The small leak drains the offset left by starting at 0.
            triState = dt * sq * 4.0f + (1.0f - dt * 0.5f) * triState;
            s = triState;
        } else if (v.wave == "square" || v.wave == "pulse") {
            const float pw = v.wave == "square" ? 0.5f : v.pulseWidth;
            s = phase < pw ? 1.0f : -1.0f;
            s += polyBlep(phase, dt);
            // Shifting the phase by 1 - pw moves the falling edge to the wrap, where polyBlep
            // acts: with pw 0.25, phase 0.25 becomes 0.
            s -= polyBlep(std::fmod(phase + 1.0f - pw, 1.0f), dt);
            s *= 0.7f;
        } else if (v.wave == "saw" || v.wave == "voice") {
            s = 2.0f * phase - 1.0f - polyBlep(phase, dt);
            s *= 0.7f;
        } else if (v.wave == "noise") {
            s = rng.range(-1.0f, 1.0f);
        } else if (v.wave == "organ") {
            s = std::sin(kTwoPi * phase) + 0.5f * std::sin(kTwoPi * phase2) +
                0.25f * std::sin(kTwoPi * phase3);
            s *= 0.6f;
        } else if (v.wave == "pluck") {
            const std::size_t next = (pluckPos + 1) % pluck.size();
            s = pluck[pluckPos];
            // Averaging neighbours on each trip round the loop dulls the high partials first, and
            // the 0.996 factor lets the rest die away: 0.8 followed by 0.4 becomes about 0.598.
            pluck[pluckPos] = 0.996f * 0.5f * (pluck[pluckPos] + pluck[next]);
            pluckPos = next;
        } else if (v.wave == "metal") {
            for (int k = 0; k < 4; ++k) {
                s += metalGain[k] * std::sin(kTwoPi * metalPhase[k]);
                metalPhase[k] = std::fmod(metalPhase[k] + dt * metalRatio[k], 1.0f);
            }
            s *= 0.45f;
        }
        if (v.wave == "voice" && !v.vowels.empty()) {
            // Position along the vowel list: with three vowels and u = 0.75 it is 1.5, halfway
            // between the second and the third. A single vowel gives a = b = 0 and stays put.
            const float pos = u * static_cast<float>(v.vowels.size() - 1);
            const std::size_t a = std::min(static_cast<std::size_t>(pos), v.vowels.size() - 1);
            const std::size_t b = std::min(a + 1, v.vowels.size() - 1);
            const float w = pos - static_cast<float>(a);
            float sum = 0.0f;
            const float gains[3] = {1.0f, 0.6f, 0.35f};
            // Coefficients are refreshed every 32 samples to save work. Sample 0 is included, so
            // the formants are set before their first use.
            if (i % 32 == 0) {
                for (int k = 0; k < 3; ++k) {
                    const float ff = v.vowels[a][k] + (v.vowels[b][k] - v.vowels[a][k]) * w;
                    formants[k].set(Biquad::Type::BandPass, ff, 6.0f + 2.0f * k, sr);
                }
            }
            for (int k = 0; k < 3; ++k)
                sum += gains[k] * formants[k].process(s);
            s = sum * 2.2f;
        }
        // Wrapping keeps the phases in [0, 1), as polyBlep and the pulse comparison need.
        phase = std::fmod(phase + dt, 1.0f);
        phase2 = std::fmod(phase2 + 2.0f * dt, 1.0f);
        phase3 = std::fmod(phase3 + 3.0f * dt, 1.0f);

        if (v.lowpass > 0) s = lp.process(s);
        if (v.highpass > 0) s = hp.process(s);
        if (v.bandpass > 0) s = bp.process(s);

        float env = 1.0f;
        // After the linear attack the level falls from 1: with attack 0.01 and decay 5, it is
        // exp(-1), about 0.37, at 0.21 s.
        if (v.attack > 0.0f && t < v.attack)
            env = t / v.attack;
        else if (v.decay > 0.0f)
            env = std::exp(-(t - v.attack) * v.decay);
        const float tail = v.dur - t;
        // The release multiplies whatever level the attack or decay has reached, so it also
        // shortens a voice too brief to hold both.
        if (v.release > 0.0f && tail < v.release) env *= std::max(0.0f, tail / v.release);
        out.add(first + i, s * env * v.volume);
    }
}

AudioBuffer SoundEffectSynth::renderEffect(const nlohmann::json& e, int sampleRate,
                                           const std::string& where) {
    const std::string name = RecipeFile::require(e, "name", where).get<std::string>();
    const std::string label = where + " effect \"" + name + "\"";
    const float duration = RecipeFile::require(e, "duration", label).get<float>();
    if (duration <= 0.0f || duration > 60.0f) throw AssetError(label + ": \"duration\" must be 0 to 60 s");
    const bool loop = e.value("loop", false);
    AudioBuffer buffer(sampleRate, static_cast<std::size_t>(duration * static_cast<float>(sampleRate)), loop);
    const auto& layers = RecipeFile::require(e, "layers", label);
    // Incremented before each voice, so no two voices in an effect share a seed. Inserting a voice
    // shifts the seeds of those after it.
    std::uint64_t seed = hashName(name);
    int index = 0;
    for (const auto& layer : layers) {
        ++index;
        const std::string lw = label + " layer " + std::to_string(index);
        if (layer.contains("notes")) {
            const float step = layer.value("step", 0.1f);
            float start = layer.value("start", 0.0f);
            for (const auto& note : layer["notes"]) {
                nlohmann::json one = layer;
                one.erase("notes");
                one["note"] = note;
                one["start"] = start;
                render(buffer, parseVoice(one, lw), ++seed);
                // Notes are spaced by start time, not by length: start 0.2 and step 0.1 give 0.2,
                // 0.3, 0.4, and longer notes overlap.
                start += step;
            }
        } else if (layer.contains("repeat")) {
            // A voice repeated at random moments: crowd chatter, rumble grains.
            const int count = layer["repeat"].get<int>();
            // Placement draws from its own generator, apart from the voices' noise. The order of
            // the draws below is part of the result; reordering them changes existing effects.
            Rng placement(seed + 977);
            const float spreadLow = layer.value("freqSpread", 0.0f);
            for (int k = 0; k < count; ++k) {
                nlohmann::json one = layer;
                one.erase("repeat");
                Voice v = parseVoice(one, lw);
                v.start = placement.range(0.0f, duration);
                // A freqSpread of 0.1 scales the pitch by 0.9 to 1.1. The end pitch gets its own
                // draw, so the glide's ratio varies too.
                v.freq *= 1.0f + placement.range(-spreadLow, spreadLow);
                if (v.freqEnd > 0.0f) v.freqEnd *= 1.0f + placement.range(-spreadLow, spreadLow);
                v.volume *= placement.range(0.5f, 1.0f);
                render(buffer, v, ++seed);
            }
        } else {
            render(buffer, parseVoice(layer, lw), ++seed);
        }
    }
    buffer.normalize(e.value("peak", 0.85f));
    return buffer;
}
