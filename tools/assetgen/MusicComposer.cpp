/*
 * Composes a song from its JSON description and renders it into one audio buffer. compose()
 * validates the tempo, scale, key and chords, then places each part on a grid of four steps per
 * beat, with one chord per bar. Melodic parts choose scale indexes, noteOf() turns these into MIDI
 * notes, and the local play() renders them; drums skip the pitch steps and use fixed voices. All
 * parts write to the same buffer and draw on one running voice seed, so their order matters. The
 * level is adjusted once, after the last part.
 */
#include "MusicComposer.h"

#include "AssetError.h"
#include "Pitch.h"
#include "RecipeFile.h"
#include "Rng.h"
#include "SoundEffectSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace {
// Semitones above the root for each step. Every scale must have seven entries, because the code
// below treats 7 indexes as an octave.
const std::map<std::string, std::vector<int>>& scales() {
    static const std::map<std::string, std::vector<int>> s = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},         {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}}, {"phrygianDominant", {0, 1, 4, 5, 7, 8, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}},
    };
    return s;
}

struct Chord {
    int degree = 0;
    bool seventh = false;
};

// Case is ignored: "V7" and "v7" both give degree 4 with a seventh.
Chord parseChord(const std::string& text, const std::string& where) {
    // Matched by position with the degrees below, so the two arrays must be changed together.
    static const char* numerals[] = {"vii", "vi", "iv", "v", "iii", "ii", "i"};
    static const int degrees[] = {6, 5, 3, 4, 2, 1, 0};
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Chord chord;
    if (!lower.empty() && lower.back() == '7') {
        chord.seventh = true;
        // The digit has to go before the comparison, which needs the whole remaining text to
        // match.
        lower.pop_back();
    }
    for (int i = 0; i < 7; ++i) {
        if (lower == numerals[i]) {
            chord.degree = degrees[i];
            return chord;
        }
    }
    throw AssetError(where + ": \"" + text + "\" is not a chord numeral (I to VII, optionally with 7)");
}

// MIDI note of scale index `index` (0 = tonic of the base octave, may be negative or above 6).
int noteOf(const std::vector<int>& scale, int rootMidi, int index) {
    const int n = static_cast<int>(scale.size());
    // Integer division truncates towards zero, so negative indexes need their own rounding down.
    // With n = 7, index -1 gives octave -1 and step 6, the seventh note of the octave below; plain
    // division would give step -1, outside the scale.
    int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
    const int step = index - octave * n;
    return rootMidi + 12 * octave + scale[static_cast<std::size_t>(step)];
}

// Stacks every second scale note. Indexes may pass 6, as in V (4, 6, 8), and noteOf() carries them
// into the next octave.
std::vector<int> chordIndexes(const Chord& c) {
    std::vector<int> v = {c.degree, c.degree + 2, c.degree + 4};
    if (c.seventh) v.push_back(c.degree + 6);
    return v;
}

// One note of a phrase. parseRhythm() sets the step and length; compose() fills in the index and
// strong flag afterwards.
struct Event {
    int step = 0;   // onset within the phrase
    int length = 1; // in steps
    int index = 0;  // scale index (contour)
    bool strong = false;
};

// Reads 'x' as a new note, '-' as a hold and anything else as a rest, repeating the pattern to
// fill `steps`. "x--x" over 8 steps gives notes at 0, 3, 4 and 7 with lengths 3, 1, 3 and 1. The
// pattern must not be empty, as its size is the divisor.
std::vector<Event> parseRhythm(const std::string& pattern, int offset, int steps) {
    std::vector<Event> events;
    for (int i = 0; i < steps; ++i) {
        const char c = pattern[static_cast<std::size_t>(i) % pattern.size()];
        if (c == 'x') {
            // The offset makes steps count from the start of the phrase, so the second bar's
            // events can be appended directly to the first's.
            events.push_back({offset + i, 1, 0, false});
        } else if (c == '-' && !events.empty() && events.back().step + events.back().length == offset + i) {
            // Only a note that reaches right up to this step is extended; a '-' after a rest is
            // another rest.
            ++events.back().length;
        }
    }
    return events;
}

struct Part {
    nlohmann::json instrument;
    int octave = 4;
    std::string pattern;
    float volume = 1.0f;
};

// Only the instrument is required. The pattern may be missing because the pad and drone do not
// read one.
Part parsePart(const nlohmann::json& song, const char* key, const std::string& where) {
    Part p;
    const auto& j = song.at(key);
    p.instrument = RecipeFile::require(j, "instrument", where + " part \"" + key + "\"");
    p.octave = j.value("octave", p.octave);
    p.pattern = j.value("pattern", "");
    p.volume = j.value("volume", 1.0f);
    return p;
}

// Overflow simply wraps, as the type is unsigned. The two arguments have different factors, so
// swapping them gives a different seed in general, and the final 1 keeps two zeros from producing
// zero.
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
    return a * 6364136223846793005ull + b * 1442695040888963407ull + 1;
}
} // namespace

AudioBuffer MusicComposer::compose(const nlohmann::json& song, int sampleRate, const std::string& where) {
    const std::string name = RecipeFile::require(song, "name", where).get<std::string>();
    const std::string label = where + " song \"" + name + "\"";
    const float bpm = song.value("bpm", 110.0f);
    const int beatsPerBar = song.value("beatsPerBar", 4);
    const int bars = RecipeFile::require(song, "bars", label).get<int>();
    const int stepsPerBar = beatsPerBar * 4;
    // A step is a quarter of a beat: 0.125 seconds at 120 bpm.
    const float stepSeconds = 60.0f / bpm / 4.0f;
    if (bpm < 30.0f || bpm > 300.0f || bars <= 0 || beatsPerBar <= 0)
        throw AssetError(label + ": bad tempo or bar count");
    const std::string scaleName = song.value("scale", "major");
    const auto scaleIt = scales().find(scaleName);
    if (scaleIt == scales().end()) throw AssetError(label + ": unknown scale \"" + scaleName + "\"");
    const std::vector<int>& scale = scaleIt->second;
    const int root = Pitch::midi(song.value("key", "C4"));
    if (root < 0) throw AssetError(label + ": \"key\" must be a note such as \"C4\"");
    const std::uint64_t seed = song.value("seed", 1);
    const float swing = song.value("swing", 0.0f);

    std::vector<Chord> progression;
    for (const auto& c : RecipeFile::require(song, "progression", label))
        progression.push_back(parseChord(c.get<std::string>(), label));
    if (progression.empty()) throw AssetError(label + ": empty progression");
    // The progression repeats for as long as the song lasts: with four chords, bar 5 uses chord 1.
    auto chordAt = [&](int bar) { return progression[static_cast<std::size_t>(bar) % progression.size()]; };

    // The buffer covers exactly the bars, with no extra room for notes that ring on. Eight bars of
    // 16 steps at 0.125 seconds make 16 seconds.
    const float total = static_cast<float>(bars * stepsPerBar) * stepSeconds;
    AudioBuffer out(sampleRate,
                    static_cast<std::size_t>(std::llround(total * static_cast<float>(sampleRate))), true);
    auto timeOf = [&](int globalStep) {
        float t = static_cast<float>(globalStep) * stepSeconds;
        // Swing delays every odd step by a fraction of a step; 0.3 at 0.125 seconds makes it
        // 0.0375 seconds late. A bar has a multiple of four steps, so odd steps in the song are
        // also odd within their bar.
        if (globalStep % 2 == 1) t += swing * stepSeconds;
        return t;
    };
    // Raised before each rendered note, giving each its own seed. Adding notes to one part
    // therefore changes the seeds of everything rendered after it.
    std::uint64_t voiceSeed = mixSeed(seed, 17);
    // The instrument supplies the timbre, while pitch, start and duration are replaced for each
    // note. Any "freqEnd" in the recipe is overwritten, and the part's volume multiplies the
    // instrument's own.
    auto play = [&](const nlohmann::json& instrument, int midi, float start, float dur, float volume) {
        SoundEffectSynth::Voice v = SoundEffectSynth::parseVoice(instrument, label);
        v.freq = Pitch::frequency(midi);
        v.freqEnd = 0.0f;
        v.start = start;
        v.dur = std::max(dur, 0.02f);
        v.volume *= volume;
        SoundEffectSynth::render(out, v, ++voiceSeed);
    };

    // Lead melody, phrase by phrase.
    if (song.contains("melody")) {
        const Part lead = parsePart(song, "melody", label);
        const auto& rhythms = RecipeFile::require(song["melody"], "rhythms", label);
        const std::string form = song.value("form", "AB");
        const int low = song["melody"].value("low", 0);
        const int high = song["melody"].value("high", 9);
        const float legato = song["melody"].value("legato", 0.9f);
        // Left empty when "degrees" is absent, which turns the filter on weak notes off.
        std::vector<int> allowed;
        if (song["melody"].contains("degrees")) allowed = song["melody"]["degrees"].get<std::vector<int>>();
        std::map<char, std::vector<Event>> phrases;
        const int phraseSteps = 2 * stepsPerBar;
        // Phrases are two bars long, so the count rounds up: 5 bars need 3 phrases, the last cut
        // short by the bar check below.
        const int phraseCount = (bars + 1) / 2;
        for (int p = 0; p < phraseCount; ++p) {
            // The form letters repeat, so "AB" over four phrases plays A, B, A, B.
            const char letter = form[static_cast<std::size_t>(p) % form.size()];
            // A phrase is composed once per letter, so a returning letter brings back the same
            // rhythm and contour. The notes can still differ, because they are fitted to the
            // chords anew each time it is played.
            if (!phrases.count(letter)) {
                // Seeding by letter makes a phrase independent of where it first appears and of
                // the other letters.
                Rng r(mixSeed(seed, static_cast<std::uint64_t>(letter)));
                std::vector<Event> ev;
                for (int half = 0; half < 2; ++half) {
                    const std::string pattern =
                        rhythms[static_cast<std::size_t>(r.below(0, static_cast<int>(rhythms.size())))]
                            .get<std::string>();
                    auto part = parseRhythm(pattern, half * stepsPerBar, stepsPerBar);
                    ev.insert(ev.end(), part.begin(), part.end());
                }
                // The contour is a random walk from the middle of the range, 4 for the default 0
                // to 9.
                int pos = (low + high) / 2;
                // The single steps are listed twice to favour smooth motion, and the moves sum to
                // zero, so the list itself pulls neither up nor down. Its length must match the 9
                // passed to below().
                static const int moves[] = {-2, -1, -1, 1, 1, 2, 0, -3, 3};
                for (auto& e : ev) {
                    pos = std::clamp(pos + moves[r.below(0, 9)], low, high);
                    e.index = pos;
                    // Marks notes that begin on a beat, which is four steps long.
                    e.strong = e.step % 4 == 0;
                }
                phrases[letter] = ev;
            }
            const auto& ev = phrases[letter];
            for (std::size_t k = 0; k < ev.size(); ++k) {
                const Event& e = ev[k];
                const int globalStep = p * phraseSteps + e.step;
                const int bar = globalStep / stepsPerBar;
                // Events are in step order, so once one falls past the final bar the rest do too.
                if (bar >= bars) break;
                const Chord c = chordAt(bar);
                int idx = e.index;
                const bool last = k + 1 == ev.size();
                if (e.strong || last) {
                    // Land on the nearest tone of the chord below.
                    int best = idx;
                    // Larger than any distance expected here. If no candidate fits the range,
                    // `best` keeps the contour note.
                    int bestDist = 99;
                    for (int ci : chordIndexes(c)) {
                        for (int o = -2; o <= 2; ++o) {
                            // Tries each chord tone up to two octaves either way. Index 3 over
                            // chord I (0, 2, 4) is one away from both 2 and 4; the strict
                            // comparison keeps the first found, 2.
                            const int cand = ci + 7 * o;
                            if (last && ci != c.degree) continue;
                            const int d = std::abs(cand - idx);
                            if (d < bestDist && cand >= low - 2 && cand <= high + 2) {
                                bestDist = d;
                                best = cand;
                            }
                        }
                    }
                    idx = best;
                } else if (!allowed.empty()) {
                    const int n = 7;
                    // The second modulo brings negative indexes into 0 to 6: -1 becomes 6.
                    const int deg = ((idx % n) + n) % n;
                    // Moves up one scale step when the degree is not listed. With 0, 1, 2, 4, 5
                    // allowed, 3 becomes 4 and 6 becomes 7, the next tonic. One step is enough as
                    // long as no two neighbouring degrees are both left out.
                    if (std::find(allowed.begin(), allowed.end(), deg) == allowed.end()) idx += 1;
                }
                // Octave 4 means the octave of "key" itself; each one above or below shifts by 12
                // semitones.
                const int midi = noteOf(scale, root + 12 * (lead.octave - 4), idx);
                play(lead.instrument, midi, timeOf(globalStep),
                     static_cast<float>(e.length) * stepSeconds * legato, lead.volume);
            }
        }
    }

    // Bass: r root, t third, f fifth, o octave, '-' holds.
    if (song.contains("bass")) {
        const Part bass = parsePart(song, "bass", label);
        for (int bar = 0; bar < bars; ++bar) {
            const Chord c = chordAt(bar);
            for (int s = 0; s < stepsPerBar; ++s) {
                // Indexed by the step within the bar, so the pattern restarts at every bar line,
                // unlike the drums.
                const char ch = bass.pattern[static_cast<std::size_t>(s) % bass.pattern.size()];
                int idx = 0;
                if (ch == 'r')
                    idx = c.degree;
                else if (ch == 't')
                    idx = c.degree + 2;
                else if (ch == 'f')
                    idx = c.degree + 4;
                else if (ch == 'o')
                    idx = c.degree + 7;
                else
                    continue;
                int len = 1;
                // Counts the holds after the note, but not past the bar, where the chord may
                // change. "r---" gives length 4, or 0.45 seconds at 0.125 per step after the 0.9
                // factor. The outer loop then skips the '-' characters itself.
                while (s + len < stepsPerBar &&
                       bass.pattern[static_cast<std::size_t>(s + len) % bass.pattern.size()] == '-')
                    ++len;
                const int midi = noteOf(scale, root + 12 * (bass.octave - 4), idx);
                play(bass.instrument, midi, timeOf(bar * stepsPerBar + s),
                     static_cast<float>(len) * stepSeconds * 0.9f, bass.volume);
            }
        }
    }

    // Pad: the chord held for the bar.
    if (song.contains("pad")) {
        const Part pad = parsePart(song, "pad", label);
        for (int bar = 0; bar < bars; ++bar) {
            // Each chord tone is a separate voice, so a seventh chord plays four notes instead of
            // three.
            for (int ci : chordIndexes(chordAt(bar))) {
                const int midi = noteOf(scale, root + 12 * (pad.octave - 4), ci);
                play(pad.instrument, midi, timeOf(bar * stepsPerBar),
                     static_cast<float>(stepsPerBar) * stepSeconds, pad.volume);
            }
        }
    }

    // Arpeggio: digits 1, 3, 5, 7 are chord tones, 8 the octave.
    if (song.contains("arp")) {
        const Part arp = parsePart(song, "arp", label);
        for (int bar = 0; bar < bars; ++bar) {
            const Chord c = chordAt(bar);
            for (int s = 0; s < stepsPerBar; ++s) {
                // Like the bass, this pattern restarts in each bar, but any character other than
                // the digits is a rest and there are no holds.
                const char ch = arp.pattern[static_cast<std::size_t>(s) % arp.pattern.size()];
                int idx = 0;
                if (ch == '1')
                    idx = c.degree;
                else if (ch == '3')
                    idx = c.degree + 2;
                else if (ch == '5')
                    idx = c.degree + 4;
                else if (ch == '7')
                    idx = c.degree + 6;
                else if (ch == '8')
                    idx = c.degree + 7;
                else
                    continue;
                const int midi = noteOf(scale, root + 12 * (arp.octave - 4), idx);
                // One and a half steps lets each note overlap the one after it.
                play(arp.instrument, midi, timeOf(bar * stepsPerBar + s), stepSeconds * 1.5f, arp.volume);
            }
        }
    }

    // Drone: tonic and fifth held through every bar.
    if (song.contains("drone")) {
        const Part drone = parsePart(song, "drone", label);
        for (int bar = 0; bar < bars; ++bar) {
            // These indexes ignore the chord. Index 4 is 7 semitones above the root in all the
            // scales above, so the drone is a perfect fifth in each.
            for (int idx : {0, 4}) {
                // The extra 2 percent carries each note slightly over the bar line into the next:
                // 0.04 seconds for a 2-second bar.
                play(drone.instrument, noteOf(scale, root + 12 * (drone.octave - 4), idx),
                     timeOf(bar * stepsPerBar), static_cast<float>(stepsPerBar) * stepSeconds * 1.02f,
                     drone.volume);
            }
        }
    }

    // Drums.
    if (song.contains("drums")) {
        const auto& d = song["drums"];
        const float vol = d.value("volume", 1.0f);
        // Bars before this one have no drums.
        const int fromBar = d.value("fromBar", 0);
        // Built-in voices in the same form as a recipe instrument, so parseVoice() reads both.
        const nlohmann::json kits = {
            {"kick",
             {{"wave", "sine"},
              {"freq", 150},
              {"freqEnd", 42},
              {"dur", 0.32},
              {"attack", 0.001},
              {"decay", 11},
              {"volume", 0.9}}},
            {"snare",
             {{"wave", "noise"},
              {"dur", 0.2},
              {"attack", 0.001},
              {"decay", 20},
              {"highpass", 1400},
              {"volume", 0.45}}},
            {"snareBody",
             {{"wave", "triangle"},
              {"freq", 200},
              {"freqEnd", 150},
              {"dur", 0.12},
              {"attack", 0.001},
              {"decay", 28},
              {"volume", 0.35}}},
            {"hat",
             {{"wave", "noise"},
              {"dur", 0.05},
              {"attack", 0.001},
              {"decay", 70},
              {"highpass", 7000},
              {"volume", 0.18}}},
            {"open",
             {{"wave", "noise"},
              {"dur", 0.22},
              {"attack", 0.001},
              {"decay", 14},
              {"highpass", 6500},
              {"volume", 0.14}}},
            {"tom",
             {{"wave", "sine"},
              {"freq", 210},
              {"freqEnd", 130},
              {"dur", 0.3},
              {"attack", 0.001},
              {"decay", 10},
              {"volume", 0.55}}},
            {"tabla",
             {{"wave", "sine"},
              {"freq", 330},
              {"freqEnd", 420},
              {"dur", 0.22},
              {"attack", 0.001},
              {"decay", 16},
              {"volume", 0.45}}},
            {"shaker",
             {{"wave", "noise"},
              {"dur", 0.07},
              {"attack", 0.01},
              {"decay", 40},
              {"bandpass", 5200},
              {"q", 1.2},
              {"volume", 0.22}}},
            {"clap",
             {{"wave", "noise"},
              {"dur", 0.16},
              {"attack", 0.002},
              {"decay", 22},
              {"bandpass", 1600},
              {"q", 0.9},
              {"volume", 0.6}}},
        };
        // A JSON object is walked in key order, not in the order written above, and that decides
        // which seeds each piece receives.
        for (const auto& [piece, voice] : kits.items()) {
            // The snare is made of two voices, noise and a pitched body, both driven by the
            // "snare" pattern.
            const std::string key = piece == "snareBody" ? "snare" : piece;
            if (!d.contains(key)) continue;
            const std::string pattern = d[key].get<std::string>();
            if (pattern.empty()) continue;
            // Parsed once per piece; each hit below changes only its own copy.
            SoundEffectSynth::Voice v = SoundEffectSynth::parseVoice(voice, label);
            for (int bar = fromBar; bar < bars; ++bar) {
                for (int s = 0; s < stepsPerBar; ++s) {
                    // Counted from the start of the song, so a pattern may span several bars. With
                    // 16 steps per bar, a 32-step pattern and "fromBar" 1, the drums enter at its
                    // second half.
                    const char ch = pattern[static_cast<std::size_t>(bar * stepsPerBar + s) % pattern.size()];
                    if (ch != 'x' && ch != 'o') continue;
                    SoundEffectSynth::Voice hit = v;
                    hit.start = timeOf(bar * stepsPerBar + s);
                    // An 'o' is a soft hit: with "volume" 0.8 the voice is scaled by 0.4 instead
                    // of 0.8.
                    hit.volume *= vol * (ch == 'o' ? 0.5f : 1.0f);
                    SoundEffectSynth::render(out, hit, ++voiceSeed);
                }
            }
        }
    }
    // Must stay after the last part, so that it works on the whole mix and not on a part of it.
    out.normalize(song.value("peak", 0.8f));
    return out;
}
