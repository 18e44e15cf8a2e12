#pragma once

// Registers the equipment, skill, shop, sale, reward and preview components by type name.
void registerEconomyComponents();
