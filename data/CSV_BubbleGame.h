#pragma once

// One tuning value of the bubble game, keyed 1 to 7.
struct CSV_BubbleGame {
    float Parameter1 = 0;
};
