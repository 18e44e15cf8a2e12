#pragma once

// Names under which the screens register their controller, model and view.
struct MVCName {
    static constexpr const char* GameMenu = "GameMenu";
    static constexpr const char* FightUI = "FightUI";
    static constexpr const char* NewbieGuide = "NewbieGuide";
    static constexpr const char* Equipment = "Equipment";
    static constexpr const char* Reaction = "Reaction";
};
