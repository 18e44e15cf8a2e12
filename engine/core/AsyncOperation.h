#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A scene load in the background. It is done once the scene has been switched in (or the
// load failed); completion handlers run at that moment.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    float progress() const { return done_ ? 1.f : progress_; }
    void onCompleted(std::function<void(AsyncOperation&)> handler);

    // Used by the scene loader.
    void setProgress(float p) { progress_ = p; }
    void finish(bool ok);

private:
    std::string sceneName_;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0.f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

} // namespace engine
