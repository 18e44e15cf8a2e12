#pragma once

#include <cstdint>
#include <string>

// A line of the news ticker.
struct CSV_News {
    // 1 once only, 2 rotating, 3 regular win, 4 championship win,
    // 5 single-touch win, 6 purchase, 7 to 9 prestige lines.
    int32_t NewsType = 0;
    // Text, with the markers "[player]" and "[city]".
    std::string Detail;
    // Prestige threshold of types 7 to 9.
    int32_t PrestigeNeed = 0;
};
