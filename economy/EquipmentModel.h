#pragma once

#include "framework/MVCName.h"
#include "framework/MVC_Model.h"

// What the equipment screen is showing: the suit being looked at and the gold price of
// the upgrade offered in the pop-up.
class EquipmentModel : public MVC_Model {
public:
    void InitiateName() override { _name = MVCName::Equipment; }

    int curSuitID = 1;
    int upgradeCostMoney = 0;
};
