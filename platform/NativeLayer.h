#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The native side of the bridge: every call reaches it by its native method name, the way
// the phone's activity object is called. A layer answers the methods it serves; any other
// method does nothing and its caller uses the fallback value.
class NativeLayer {
public:
    using Value = std::variant<bool, std::int32_t, std::int64_t, std::string>;

    virtual ~NativeLayer() = default;

    // A call without a result.
    virtual void Call(const std::string& method, const std::vector<Value>& args) = 0;
    // A call with a result; empty when this layer does not serve the method.
    virtual std::optional<Value> Ask(const std::string& method) = 0;
    // Whether a store answers purchases (otherwise the shop says they are unavailable).
    virtual bool HasStore() const { return false; }
};
