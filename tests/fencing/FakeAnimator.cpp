#include "tests/fencing/FakeAnimator.h"

void FakeAnimator::CrossFade(const std::string& clip, float fadeLength) {
    Clip& c = clips[clip];
    if (!c.playing) c.time = 0.f; // a clip faded in while not playing starts at 0
    c.playing = true;
    ++c.crossFades;
    c.lastFade = fadeLength;
}
