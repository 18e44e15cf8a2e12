/*
 * Packs rectangles into rows called shelves, filling each from left to right and opening the next
 * below it. Both packers visit items in the order from tallestFirst and write positions back into
 * the caller's items. pack fills a single area and reports the height used; packPages moves on to
 * further pages and can align positions.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace {

// The placing order: tallest first, then widest, ties in the given order.
std::vector<std::size_t> tallestFirst(const std::vector<ShelfPacker::Item>& items) {
    // Sorting indices leaves the caller's items in their own order.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (items[a].h != items[b].h) return items[a].h > items[b].h;
        return items[a].w > items[b].w;
    });
    return order;
}

} // namespace

// Returns the height used including padding, or -1, in which case earlier items may already have
// new positions. With width 64 and padding 2, items 30x20 and 28x20 share a shelf at y 2, a 10x8
// item wraps to y 24, and the result is 34.
int ShelfPacker::pack(std::vector<Item>& items, int width, int maxHeight, int padding) {
    int shelfY = padding;
    int shelfH = 0;
    int cursorX = padding;
    for (std::size_t index : tallestFirst(items)) {
        Item& it = items[index];
        if (it.w + 2 * padding > width) return -1;
        if (cursorX + it.w + padding > width) {
            shelfY += shelfH + padding;
            cursorX = padding;
            shelfH = 0;
        }
        if (shelfY + it.h + padding > maxHeight) return -1;
        it.x = cursorX;
        it.y = shelfY;
        cursorX += it.w + padding;
        shelfH = std::max(shelfH, it.h);
    }
    return items.empty() ? 0 : shelfY + shelfH + padding;
}

int ShelfPacker::packPages(std::vector<Item>& items, int width, int height, int padding, int firstPage,
                           int align) {
    if (items.empty()) return 0;
    align = std::max(align, 1);
    // The first position from `at` on that leaves `remainder` over when divided by align.
    auto aligned = [align](int at, int remainder) {
        // With align 4, position 10 and remainder 1 the step is (1 - 2 + 4) % 4 = 3, giving 13.
        return at + ((remainder % align - at % align) + align) % align;
    };
    int page = firstPage;
    int shelfY = padding;
    int shelfH = 0;
    int cursorX = padding;
    for (std::size_t index : tallestFirst(items)) {
        Item& it = items[index];
        const int x0 = aligned(padding, it.alignX), y0 = aligned(padding, it.alignY);
        // Tests the item at the first slot of an empty page; passing here guarantees that the page
        // break below finds room.
        if (x0 + it.w + padding > width || y0 + it.h + padding > height) return -1;
        int x = aligned(cursorX, it.alignX);
        if (x + it.w + padding > width) {
            shelfY += shelfH + padding;
            cursorX = padding;
            shelfH = 0;
            x = x0;
        }
        int y = aligned(shelfY, it.alignY);
        if (y + it.h + padding > height) {
            ++page;
            shelfY = padding;
            cursorX = padding;
            shelfH = 0;
            x = x0;
            y = y0;
        }
        it.x = x;
        it.y = y;
        it.page = page;
        cursorX = x + it.w + padding;
        // Measured from the shelf's top, so the gap added by vertical alignment counts and the
        // next shelf cannot overlap this item.
        shelfH = std::max(shelfH, y + it.h - shelfY);
    }
    return page - firstPage + 1;
}
