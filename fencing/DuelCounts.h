#pragma once

// What the development duel counts.
struct DuelCounts {
    int player_touches = 0;
    int enemy_touches = 0;
    int parries = 0;  // every parried attack, with or without riposte
    int ripostes = 0; // parries inside a "Block_Reactive" window
    int evasions = 0;
};
