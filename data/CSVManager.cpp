/*
 * Loads the ten tables into typed dictionaries behind one object made on demand. Instance stores
 * the manager, then AnalysisData fetches the texts through GetAllCSVDatas and hands each to
 * CSVTableParser with the dictionary for its record type. Faults leave as exceptions, and a failed
 * load leaves no instance behind.
 */
#include "data/CSVManager.h"

#include "data/CSVDataError.h"
#include "data/CSVTableParser.h"
#include "engine/resources/Resources.h"

std::unique_ptr<CSVManager> CSVManager::instance;

namespace {
// The table names as the resources know them (kept in step with the shared
// CSVName constants).
const char* const kTableNames[] = {
    "CSV_City",       "CSV_Name",  "CSV_Equipment",  "CSV_News",    "CSV_ReactionGame",
    "CSV_AIBehavior", "CSV_Enemy", "CSV_SkillGroup", "CSV_Ranking", "CSV_BubbleGame",
};
const char* const kFolder = "CSVData/";
} // namespace

CSVManager& CSVManager::Instance() {
    if (!instance) {
        // Until AnalysisData returns, a nested call can get dictionaries that are still empty.
        instance = std::make_unique<CSVManager>();
        try {
            instance->AnalysisData();
        } catch (...) {
            // A half-filled manager must not stay, or the next call would return it as loaded.
            instance.reset();
            throw;
        }
    }
    return *instance;
}

std::vector<std::string> CSVManager::GetFilesName() {
    return std::vector<std::string>(std::begin(kTableNames), std::end(kTableNames));
}

std::map<std::string, std::string> CSVManager::GetAllCSVDatas() {
    std::map<std::string, std::string> datas;
    engine::Resources& resources = engine::Resources::current();
    for (const std::string& name : GetFilesName()) {
        const std::string path = kFolder + name;
        auto text = resources.loadText(path);
        if (!text) {
            throw CSVDataError(name, 0, "the table resource \"" + path + "\" is missing");
        }
        datas.emplace(name, text->text);
    }
    return datas;
}

template <typename T>
void CSVManager::AnalysisOneData(const std::string& table, const std::string& datas, CSVDictionary<T>& dic) {
    CSVTableParser::Parse(table, datas, dic);
}

// The texts are all fetched before the first is parsed, so a missing table is reported ahead of a
// malformed one. The calls are spelt out because the map sorts by name and each dictionary has its
// own type; at() throws for a name that is not in kTableNames.
void CSVManager::AnalysisData() {
    const std::map<std::string, std::string> datas = GetAllCSVDatas();
    AnalysisOneData("CSV_City", datas.at("CSV_City"), CSV_CityDic);
    AnalysisOneData("CSV_Name", datas.at("CSV_Name"), CSV_NameDic);
    AnalysisOneData("CSV_Equipment", datas.at("CSV_Equipment"), CSV_EquipmentDic);
    AnalysisOneData("CSV_News", datas.at("CSV_News"), CSV_NewsDic);
    AnalysisOneData("CSV_ReactionGame", datas.at("CSV_ReactionGame"), CSV_ReactionGameDic);
    AnalysisOneData("CSV_AIBehavior", datas.at("CSV_AIBehavior"), CSV_AIBehaviorDic);
    AnalysisOneData("CSV_Enemy", datas.at("CSV_Enemy"), CSV_EnemyDic);
    AnalysisOneData("CSV_SkillGroup", datas.at("CSV_SkillGroup"), CSV_SkillGroupDic);
    AnalysisOneData("CSV_Ranking", datas.at("CSV_Ranking"), CSV_RankingDic);
    AnalysisOneData("CSV_BubbleGame", datas.at("CSV_BubbleGame"), CSV_BubbleGameDic);
}

std::size_t CSVManager::RecordCount() const {
    return CSV_CityDic.Count() + CSV_NameDic.Count() + CSV_EquipmentDic.Count() + CSV_NewsDic.Count() +
           CSV_ReactionGameDic.Count() + CSV_EnemyDic.Count() + CSV_SkillGroupDic.Count() +
           CSV_AIBehaviorDic.Count() + CSV_RankingDic.Count() + CSV_BubbleGameDic.Count();
}
