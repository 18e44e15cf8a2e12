#pragma once

// One tuning value of the reaction game, keyed 1 to 11.
struct CSV_ReactionGame {
    float Parameter1 = 0;
};
