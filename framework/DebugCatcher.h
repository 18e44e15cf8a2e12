#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <deque>
#include <string>

// An on-screen log overlay: the latest errors in red, then the latest other lines in white.
class DebugCatcher : public engine::Component {
public:
    static constexpr std::size_t kMaxErrorLines = 21;
    static constexpr std::size_t kMaxNormalLines = 5;

    void awake() override;
    void onDestroy() override;
    void onGUI() override;

    static void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogKind kind);

    static inline std::deque<std::string> mLines;
    static inline std::deque<std::string> normalLogs;

private:
    int callbackId_ = 0;
};
