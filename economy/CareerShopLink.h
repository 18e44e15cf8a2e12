#pragma once

// Connects the career's screens to the shop's side of the game: the map's currency
// buttons open the shop's pages, its chests show their reward in the pop-up, the shop's
// money and close events reach the map, and the main menu shows and pops the sale panel.
class CareerShopLink {
public:
    static void Install();
};
