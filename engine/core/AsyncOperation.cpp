/*
 * Holds completion handlers until finish() first runs, then calls them in the order they were
 * added; later calls to finish() change nothing.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> handler) {
    if (done_) {
        handler(*this);
        return;
    }
    completed_.push_back(std::move(handler));
}

void AsyncOperation::finish(bool ok) {
    if (done_) return;
    done_ = true;
    failed_ = !ok;
    // done_ is already set, so a handler that registers another has it run at once and leaves this
    // list alone.
    auto handlers = std::move(completed_);
    completed_.clear();
    for (auto& h : handlers)
        h(*this);
}

} // namespace engine
