/*
 * Reads and changes the two stored balances and saves after a change. Pay checks the price, runs
 * the caller's credit, writes the reduced balance and saves, all in one call; Credit adds within
 * limits and saves.
 */
#include "economy/EconomyWallet.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <limits>
#include <string>

namespace {
void SetBalance(EconomyWallet::Currency currency, int32_t value) {
    if (currency == EconomyWallet::Currency::Gold)
        PlayerPrefsManager::Gold(value);
    else
        PlayerPrefsManager::Diamond(value);
}
} // namespace

int32_t EconomyWallet::Balance(Currency currency) {
    const int32_t value =
        currency == Currency::Gold ? PlayerPrefsManager::Gold() : PlayerPrefsManager::Diamond();
    return value < 0 ? 0 : value;
}

bool EconomyWallet::CanAfford(int32_t balance, int32_t price) {
    return price >= 0 && balance >= price;
}

bool EconomyWallet::Pay(Currency currency, int32_t price, const std::function<void()>& credit) {
    if (price < 0) {
        engine::Log::error("a price of " + std::to_string(price) + " cannot be charged; nothing bought");
        return false;
    }
    const int32_t balance = Balance(currency);
    if (!CanAfford(balance, price)) return false;
    // The balance was read before this call and is written back from that value, so a credit must
    // not change the same currency; its change would be overwritten.
    if (credit) credit();
    SetBalance(currency, balance - price);
    SaveNow();
    return true;
}

int32_t EconomyWallet::AddSaturating(int32_t balance, int64_t amount) {
    // Added in 64 bits so the sum can be checked before narrowing: 2147483600 + 100 is held at
    // 2147483647, and 50 - 80 at 0.
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < 0) return 0;
    return static_cast<int32_t>(sum);
}

void EconomyWallet::Credit(Currency currency, int64_t amount) {
    SetBalance(currency, AddSaturating(Balance(currency), amount));
    SaveNow();
}

void EconomyWallet::SaveNow() {
    PlayerPrefsManager::SaveProgress();
}
