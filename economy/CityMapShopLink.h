#pragma once

// Connects the city map to the shop and the reward pop-up: the map's currency buttons
// open the shop's pages, its chests show their reward in the pop-up, and the shop's
// money and close events reach the map.
class CityMapShopLink {
public:
    static void Install();
};
