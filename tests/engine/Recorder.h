#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

// A log of hook and phase names shared by the recording component and system below.
inline std::vector<std::string>& recorded() {
    static std::vector<std::string> events;
    return events;
}

// Records each of its hooks as "<tag>.<hook>".
class RecordingComponent : public engine::Component {
public:
    explicit RecordingComponent(std::string t = "c") : tag(std::move(t)) {}
    std::string tag;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDestroy() override { note("onDestroy"); }

protected:
    void note(const char* hook) { recorded().push_back(tag + "." + hook); }
};

// Records the frame phases a system takes part in.
class RecordingSystem : public engine::FrameSystem {
public:
    void inputPhase() override { recorded().push_back("sys.input"); }
    void physicsStep() override { recorded().push_back("sys.physics"); }
    void animationPhase() override { recorded().push_back("sys.animation"); }
    void renderPhase() override { recorded().push_back("sys.render"); }
    void guiPhase() override { recorded().push_back("sys.gui"); }
    void endOfFrame() override { recorded().push_back("sys.endOfFrame"); }
    void sceneLoaded(const std::string& name) override { recorded().push_back("sys.sceneLoaded:" + name); }
};
