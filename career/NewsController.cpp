/*
 * Sorts the news table into lists and single lines by type, then hands out one text per NewsChoice
 * call. Pending events kept in GameData and PlayerPrefsManager go first and are cleared as they
 * are used; otherwise a random draw covers the ordinary and the remaining once-only lines.
 */
#include "career/NewsController.h"

#include "data/CSVManager.h"
#include "data/CSV_News.h"
#include "data/PlayerPrefsManager.h"
#include "framework/GameData.h"

#include "engine/core/Random.h"

namespace {
void ReplaceAll(std::string& text, const std::string& marker, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the marker itself
    // cannot make the loop endless.
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}
} // namespace

NewsController::NewsController() : NewsController(CSVManager::Instance().CSV_NewsDic) {}

NewsController::NewsController(const CSVDictionary<CSV_News>& table) {
    Fill(table);
}

void NewsController::Fill(const CSVDictionary<CSV_News>& table) {
    newsDic = &table;
    for (const auto& [id, row] : table) {
        switch (row.NewsType) {
        case 1:
            // Lines already flagged in an earlier run never enter the list, so the draw need not
            // check them.
            if (!PlayerPrefsManager::GetOnceNews(id)) onceNews.emplace_back(id, row.Detail);
            break;
        case 2:
            normalNews.push_back(row.Detail);
            break;
        case 3:
            // Types 3 to 9 hold a single line each, so a later row of the same type replaces the
            // earlier one.
            regularWinNews = row.Detail;
            break;
        case 4:
            championshipWinNews = row.Detail;
            break;
        case 5:
            attackOnceWinNews = row.Detail;
            break;
        case 6:
            payNews = row.Detail;
            break;
        case 7:
        case 8:
        case 9:
            prestige[static_cast<std::size_t>(row.NewsType - 7)] = row.PrestigeNeed;
            prestigeNews[static_cast<std::size_t>(row.NewsType - 7)] = row.Detail;
            break;
        default:
            break;
        }
    }
}

std::string NewsController::FillIn(std::string text, const std::string& player, const std::string& city) {
    ReplaceAll(text, "[player]", player);
    ReplaceAll(text, "[city]", city);
    return text;
}

std::string NewsController::NewsChoice() {
    if (GameData::winNewsShow) {
        // Cleared before the mode is looked at: a mode without a win line uses up the flag and
        // falls through to the next source.
        GameData::winNewsShow = false;
        const std::string* line = nullptr;
        switch (GameData::lastGameMode) {
        case GameMode::AttackOnce:
            line = &attackOnceWinNews;
            break;
        case GameMode::Regular:
            line = &regularWinNews;
            break;
        case GameMode::ChampionShip:
            line = &championshipWinNews;
            break;
        default:
            break;
        }
        if (line) return FillIn(*line, PlayerPrefsManager::PlayerName(), GameData::lastCityName);
    }
    if (PlayerPrefsManager::PayNews()) {
        PlayerPrefsManager::PayNews(false);
        return FillIn(payNews, PlayerPrefsManager::PlayerName(), GameData::lastCityName);
    }
    const int once = static_cast<int>(onceNews.size());
    const int total = static_cast<int>(normalNews.size()) + once;
    if (total == 0) return {};
    const int r = engine::Random::range(0, total);
    // The draw treats both lists as one, once-only lines first. With 2 of those and 3 ordinary
    // ones, 0 and 1 pick a once-only line, and 3 picks normalNews[1].
    if (r >= once) return normalNews[static_cast<std::size_t>(r - once)];
    auto chosen = onceNews.begin() + r;
    // Copied before the erase below, which destroys the entry and makes the iterator invalid.
    std::string text = chosen->second;
    PlayerPrefsManager::SetOnceNews(chosen->first, true);
    onceNews.erase(chosen);
    return text;
}
