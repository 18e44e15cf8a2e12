#include "engine/render/Gui.h"

#include "engine/core/Time.h"

namespace engine {

std::vector<Gui::Label>& Gui::queue() {
    static std::vector<Label> q;
    return q;
}

void Gui::label(glm::vec4 rect, const std::string& text, glm::vec4 color, int fontSize) {
    // Labels of an earlier frame that nobody drew are dropped, so the queue stays small
    // when no renderer runs.
    if (frame_ != Time::frameCount()) {
        queue().clear();
        frame_ = Time::frameCount();
    }
    if (text.empty() || rect.z <= 0.f || rect.w <= 0.f) return;
    queue().push_back(Label{rect, text, color, fontSize});
}

const std::vector<Gui::Label>& Gui::labels() {
    if (frame_ != Time::frameCount()) queue().clear();
    return queue();
}

void Gui::clear() {
    queue().clear();
}

} // namespace engine
