#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CSV_News;
template <typename T> class CSVDictionary;

// Picks the next line of the city map's news ticker: a pending win line first, then a
// pending purchase line, otherwise a random ordinary or once-only line. A once-only line
// is shown at most once per installation (its flag is persisted when it is chosen).
class NewsController {
public:
    // Reads the news table (loading the data tables on first use).
    NewsController();
    explicit NewsController(const CSVDictionary<CSV_News>& table);

    // The next text; empty when the table has no ordinary and no once-only line left.
    std::string NewsChoice();

    const CSVDictionary<CSV_News>* newsDic = nullptr;
    // Once-only lines not yet shown, by news identifier, in table order.
    std::vector<std::pair<std::int32_t, std::string>> onceNews;
    std::vector<std::string> normalNews;
    std::string regularWinNews;
    std::string championshipWinNews;
    std::string attackOnceWinNews;
    std::string payNews;
    std::array<int, 3> prestige{};
    std::array<std::string, 3> prestigeNews;

    // Every "[player]" replaced by the player's name and every "[city]" by the city.
    static std::string FillIn(std::string text, const std::string& player, const std::string& city);

private:
    void Fill(const CSVDictionary<CSV_News>& table);
};
