#pragma once

// Registers the scene components of the two mini-games (the bubble game and the reaction
// game) by their type names.
void registerMinigamesComponents();
