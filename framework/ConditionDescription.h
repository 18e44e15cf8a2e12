/*
 * Holds wording only: nothing here tests a condition, so the limits in the texts have to agree
 * with the code that awards the stars.
 */
#pragma once

// The three star conditions of each bout mode; condition n earns the n-th star.
struct ConditionDescription {
    static constexpr const char* attackOnce_1 = "win by more than 20s";
    // A win by 8s fits this text and the next but not the first.
    static constexpr const char* attackOnce_2 = "win by less than 20s";
    static constexpr const char* attackOnce_3 = "win by less than 10s";
    static constexpr const char* regular_1 = "win by 3-2";
    static constexpr const char* regular_2 = "win by 3-1";
    static constexpr const char* regular_3 = "win by 3-0";
    static constexpr const char* time_1 = "one point ahead";
    static constexpr const char* time_2 = "two points ahead";
    static constexpr const char* time_3 = "four points ahead";
    static constexpr const char* championship_1 = "win the match";
    // A rival total of 5 fits this text but not the next; a total of 3 fits both.
    static constexpr const char* championship_2 = "rival's total points less than 6";
    static constexpr const char* championship_3 = "rival's total points less than 4";
};
