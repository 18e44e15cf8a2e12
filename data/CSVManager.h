#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/CSVDictionary.h"
#include "data/CSV_AIBehavior.h"
#include "data/CSV_BubbleGame.h"
#include "data/CSV_City.h"
#include "data/CSV_Enemy.h"
#include "data/CSV_Equipment.h"
#include "data/CSV_Name.h"
#include "data/CSV_News.h"
#include "data/CSV_Ranking.h"
#include "data/CSV_ReactionGame.h"
#include "data/CSV_SkillGroup.h"

// The game's ten data tables, read from the text resources "CSVData/" + table
// name the first time anything asks for Instance(). After loading the
// dictionaries are read-only; enumerating one yields its rows in file order.
class CSVManager {
public:
    // The one loaded manager. The first call constructs it, stores it and then
    // loads all ten tables, so that a call made from inside the loading gets
    // this same object. A fault in the data throws CSVDataError (and the next
    // call tries again).
    static CSVManager& Instance();

    // Empty dictionaries; AnalysisData() fills them.
    CSVManager() = default;
    CSVManager(const CSVManager&) = delete;
    CSVManager& operator=(const CSVManager&) = delete;

    CSVDictionary<CSV_City> CSV_CityDic;
    CSVDictionary<CSV_Name> CSV_NameDic;
    CSVDictionary<CSV_Equipment> CSV_EquipmentDic;
    CSVDictionary<CSV_News> CSV_NewsDic;
    CSVDictionary<CSV_ReactionGame> CSV_ReactionGameDic;
    CSVDictionary<CSV_Enemy> CSV_EnemyDic;
    CSVDictionary<CSV_SkillGroup> CSV_SkillGroupDic;
    CSVDictionary<CSV_AIBehavior> CSV_AIBehaviorDic;
    CSVDictionary<CSV_Ranking> CSV_RankingDic;
    CSVDictionary<CSV_BubbleGame> CSV_BubbleGameDic;

    // The table names, in loading order.
    static std::vector<std::string> GetFilesName();

    // Table name to the whole text of its resource, through the current
    // resources root. A missing resource throws CSVDataError.
    static std::map<std::string, std::string> GetAllCSVDatas();

    // Reads every table, in GetFilesName() order, into its dictionary.
    void AnalysisData();

    // Total number of records over the ten tables.
    std::size_t RecordCount() const;

private:
    template <typename T>
    void AnalysisOneData(const std::string& table, const std::string& datas, CSVDictionary<T>& dic);

    static std::unique_ptr<CSVManager> instance;
};
