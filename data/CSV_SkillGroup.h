#pragma once

#include <string>

// The states an opponent attacks and defends with.
struct CSV_SkillGroup {
    std::string Skill_1;
    // Chance of Skill_1 rather than Skill_2 when attacking.
    float SkillWeight_1 = 0;
    std::string Skill_2;
    float SkillWeight_2 = 0;
    // Defensive state against a player attack.
    std::string Skill_3;
    // Chance of defending a player attack.
    float SkillWeight_3 = 0;
};
