#pragma once

#include "platform/NativeLayer.h"

#include <map>
#include <string>
#include <vector>

// A native layer for tests: records every call with its arguments and answers what the
// test sets (everything else: the fallback).
class RecordingLayer : public NativeLayer {
public:
    struct Made {
        std::string method;
        std::vector<Value> args;
    };

    void Call(const std::string& method, const std::vector<Value>& args) override {
        calls.push_back({method, args});
    }
    std::optional<Value> Ask(const std::string& method) override {
        auto it = answers.find(method);
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    bool HasStore() const override { return store; }

    int Count(const std::string& method) const {
        int n = 0;
        for (const Made& m : calls)
            n += m.method == method;
        return n;
    }
    // The analytics events sent, as "title/name/value".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const Made& m : calls)
            if (m.method == "flurryLogEventMap")
                out.push_back(std::get<std::string>(m.args[0]) + "/" + std::get<std::string>(m.args[1]) +
                              "/" + std::get<std::string>(m.args[2]));
        return out;
    }

    std::vector<Made> calls;
    std::map<std::string, Value> answers;
    bool store = true;
};
