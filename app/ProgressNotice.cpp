#include "app/ProgressNotice.h"

#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Gui.h"

void ProgressNotice::guiPhase() {
    if (message_.empty()) return;
    if (engine::Prefs::current().lastSaveError().empty()) {
        message_.clear(); // a later save put everything on disk
        return;
    }
    const float width = static_cast<float>(engine::Screen::width());
    // Red text across the top of the window, above the scene and the menus.
    engine::Gui::label(glm::vec4(12.f, 12.f, width - 24.f, 72.f), message_, glm::vec4(1.f, 0.35f, 0.3f, 1.f),
                       18);
}
