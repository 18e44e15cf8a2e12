#pragma once

#include "framework/MVC_Model.h"

#include <cstdint>

// The city map's model: which city the map opens on, and the player's two currencies.
class GameMenuModel : public MVC_Model {
public:
    void InitiateName() override;

    // The first city that still has a locked level, or the city before it when that city's
    // first level is still locked (city 1 stays city 1); 9 when nothing is locked.
    int MaxCityID() const;

    std::int32_t CurGold() const;
    void CurGold(std::int32_t value);
    std::int32_t CurDiamond() const;
    void CurDiamond(std::int32_t value);
};
