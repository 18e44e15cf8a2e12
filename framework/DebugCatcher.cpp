/*
 * Keeps recent log messages in two bounded lists and draws them as an overlay. The callback is
 * tied to the component's life, while the lists are static and keep their lines after it is
 * destroyed.
 */
#include "framework/DebugCatcher.h"

#include "engine/render/Gui.h"

void DebugCatcher::awake() {
    callbackId_ = engine::Log::addCallback(&DebugCatcher::HandleLog);
}

void DebugCatcher::onDestroy() {
    if (callbackId_) engine::Log::removeCallback(callbackId_);
    callbackId_ = 0;
}

void DebugCatcher::HandleLog(const std::string& message, const std::string& stackTrace,
                             engine::LogKind kind) {
    std::string text = message + "   stackTrace: " + stackTrace;
    if (kind == engine::LogKind::Error || kind == engine::LogKind::Exception) {
        // The oldest line goes before the new one is added, so the list never exceeds 21.
        if (mLines.size() > kMaxErrorLines - 1) mLines.pop_front();
        mLines.push_back(std::move(text));
    } else {
        if (normalLogs.size() > kMaxNormalLines - 1) normalLogs.pop_front();
        normalLogs.push_back(std::move(text));
    }
}

void DebugCatcher::onGUI() {
    constexpr float kLineHeight = 18.f;
    constexpr float kWidth = 1200.f;
    float y = 4.f;
    for (const auto& line : mLines) {
        engine::Gui::label({4.f, y, kWidth, kLineHeight}, line, {1.f, 0.25f, 0.25f, 1.f}, 13);
        y += kLineHeight;
    }
    // y carries on from the errors: after 21 of them the first white line is at 4 + 21 * 18 = 382.
    for (const auto& line : normalLogs) {
        engine::Gui::label({4.f, y, kWidth, kLineHeight}, line, {1.f, 1.f, 1.f, 1.f}, 13);
        y += kLineHeight;
    }
}
