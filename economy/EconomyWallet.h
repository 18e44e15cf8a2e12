#pragma once

#include <cstdint>
#include <functional>

// The one way the economy screens spend or add game currency. A price is taken only
// together with what it buys: the credit and the charge are written back to back and
// the store is saved at once, in one transaction. A balance never goes below zero and
// an addition never wraps; a purchase that cannot be paid changes nothing.
class EconomyWallet {
public:
    EconomyWallet() = delete;

    enum class Currency { Gold, Diamond };

    static int32_t Balance(Currency currency);
    // Whether `price` (never negative) can be paid from `balance`.
    static bool CanAfford(int32_t balance, int32_t price);
    // Runs `credit`, takes `price` and saves, when the balance covers the price. A
    // negative price is refused (logged). Returns whether the purchase was made.
    static bool Pay(Currency currency, int32_t price, const std::function<void()>& credit);
    // balance + amount, held at the largest int32 and at zero.
    static int32_t AddSaturating(int32_t balance, int64_t amount);
    // Adds an amount (a reward or a credited pack) and saves.
    static void Credit(Currency currency, int64_t amount);
    // Saves the store now (after every purchase and credit).
    static void SaveNow();
};
