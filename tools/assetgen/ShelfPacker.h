#pragma once

#include <vector>

// Packs rectangles on horizontal shelves: items are placed tallest first,
// left to right, opening a new shelf when a row is full.
class ShelfPacker {
public:
    struct Item {
        int w = 0;
        int h = 0;
        int x = 0; // set by pack()
        int y = 0; // set by pack()
    };

    // Places every item inside width x maxHeight with `padding` pixels around
    // each one. Returns the height used, or -1 when the items do not fit.
    static int pack(std::vector<Item>& items, int width, int maxHeight, int padding);
};
