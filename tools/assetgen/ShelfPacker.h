#pragma once

#include <vector>

// Packs rectangles on horizontal shelves: items are placed tallest first,
// left to right, opening a new shelf when a row is full.
class ShelfPacker {
public:
    struct Item {
        int w = 0;
        int h = 0;
        int x = 0;    // set by pack()
        int y = 0;    // set by pack()
        int page = 0; // set by packPages()
        // For packPages(): the remainders x and y must have when divided by its `align`.
        int alignX = 0;
        int alignY = 0;
    };

    // Places every item inside width x maxHeight with `padding` pixels around
    // each one. Returns the height used, or -1 when the items do not fit.
    static int pack(std::vector<Item>& items, int width, int maxHeight, int padding);
    // Places every item on pages of width x height, numbered from `firstPage`, opening the
    // next page when a shelf no longer fits on the current one; each item's x and y leave
    // its alignX and alignY over when divided by `align` (1: anywhere). Returns the number of
    // pages used (0 for no items), or -1 when an item does not fit on a page of its own.
    static int packPages(std::vector<Item>& items, int width, int height, int padding, int firstPage,
                         int align = 1);
};
