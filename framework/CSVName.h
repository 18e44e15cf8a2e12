/*
 * Gives the data tables' names as constants whose text equals their identifier. Static members
 * cannot be enumerated at run time, so code that loads the tables in this order has to list them
 * itself.
 */
#pragma once

// Names of the data tables, in loading order.
struct CSVName {
    static constexpr const char* CSV_City = "CSV_City";
    static constexpr const char* CSV_Name = "CSV_Name";
    static constexpr const char* CSV_Equipment = "CSV_Equipment";
    static constexpr const char* CSV_News = "CSV_News";
    static constexpr const char* CSV_ReactionGame = "CSV_ReactionGame";
    static constexpr const char* CSV_AIBehavior = "CSV_AIBehavior";
    static constexpr const char* CSV_Enemy = "CSV_Enemy";
    static constexpr const char* CSV_SkillGroup = "CSV_SkillGroup";
    static constexpr const char* CSV_Ranking = "CSV_Ranking";
    static constexpr const char* CSV_BubbleGame = "CSV_BubbleGame";
};
