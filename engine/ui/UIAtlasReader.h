#pragma once

#include "engine/ui/UISpriteData.h"

#include <string_view>
#include <vector>

namespace engine {

// Reads an atlas's sprite table as the build writes it ({"width", "height", "sprites":
// {name: {"x", "y", "w", "h", "border": [l, b, r, t], "page": n, "white": true}}}, and "pages": n
// after the size when there are several; integers, plain ASCII names) in
// one pass, without building a JSON document: the table is read at every start, headless
// too, since sprites without a size in their layout take the sprite's own. Anything else
// (other keys, fractions, escapes, duplicates, malformed text) makes read() give up, and
// the general JSON reading takes over with its messages.
class UIAtlasReader {
public:
    // The most pages an atlas may have.
    static constexpr int kMaxPages = 4096;
    // The table's page size, its number of pages (1 when not given) and its sprites in the
    // text's order (borders and pages as written); false when the text is not in that form.
    static bool read(std::string_view text, int& width, int& height, int& pages,
                     std::vector<UISpriteData>& sprites);
};

} // namespace engine
