#pragma once

#include <cmath>
#include <string>

// Note names ("C4", "F#5", "Bb3") to MIDI numbers and frequencies.
class Pitch {
public:
    // Returns -1 when the name is not a note.
    static int midi(const std::string& name) {
        if (name.size() < 2) return -1;
        static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        const char letter = name[0];
        if (letter < 'A' || letter > 'G') return -1;
        int n = base[letter - 'A'];
        std::size_t i = 1;
        if (name[i] == '#') {
            ++n;
            ++i;
        } else if (name[i] == 'b') {
            --n;
            ++i;
        }
        if (i >= name.size()) return -1;
        int octave = 0;
        bool negative = false;
        if (name[i] == '-') {
            negative = true;
            ++i;
        }
        if (i >= name.size()) return -1;
        for (; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            octave = octave * 10 + (name[i] - '0');
        }
        if (negative) octave = -octave;
        return n + 12 * (octave + 1);
    }
    static float frequency(int midiNote) {
        return 440.0f * std::pow(2.0f, (static_cast<float>(midiNote) - 69.0f) / 12.0f);
    }
};
