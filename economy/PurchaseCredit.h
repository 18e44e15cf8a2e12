#pragma once

#include <string>

// What a bought product grants: diamonds or gold for the packs (with the shop's rolling
// display and reward pop-up, the pay news and the store event), gold and a suit for the
// two sale packs (closing the sale panel and refreshing the main menu). The bridge runs it
// only for a purchase that was asked for and not yet credited, and saves right after.
class PurchaseCredit {
public:
    // Makes the bridge credit purchases, and lets the shop and the sale take the next
    // purchase once the store has answered.
    static void Install();
    static void m_PurchaseCallBack(const std::string& goods);
};
