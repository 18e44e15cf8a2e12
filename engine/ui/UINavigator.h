#pragma once

#include "engine/core/Object.h"
#include "engine/input/Key.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class UISystem;

// Menus without a pointer: the keyboard and the gamepad move a visible focus between the
// buttons on screen and press the focused one, through the same press and click path as a
// tap. Tab and Shift+Tab go through the buttons in reading order, the arrows (and the pad's
// d-pad, which the window turns into arrows) to the nearest button that way, Return, Space
// and the pad's A press while held and click on release, and the pad's B is the back key.
//
// A button is any active object with an enabled collider and an event receiver (a listener,
// a toggle) that is the top-most collider at its own centre, so buttons covered by an open
// panel or by its full-screen catcher are out of reach, as they are for the mouse; catchers
// themselves (a collider over most of the screen) are not buttons. The focus appears with
// the first navigation key, moves into a panel that covers the focused button and is hidden
// again when the pointer is used or another scene is shown. A key that a screen's own shortcut handles at the
// moment (the fight's step keys) is left to it.
class UINavigator {
public:
    // Share of the screen from which a collider counts as a catcher, not a button.
    static constexpr float kCatcherShare = 0.6f;
    // Sprite of the focus frame in the interface atlas.
    static constexpr const char* kFrameSprite = "focus_frame";
    static constexpr const char* kFrameName = "UIFocus_Frame";

    using KeyClaim = std::function<bool(Key)>;

    // Runs after the pointer events of the frame (called by UISystem).
    void update(UISystem& ui);

    // The focused button (nullptr when none), and whether its frame is shown.
    GameObject* focused() const { return focused_.get(); }
    bool visible() const { return visible_; }
    void setFocus(GameObject* object);
    void hide();

    // Buttons that can take the focus now, in reading order (top to bottom, left to right).
    std::vector<GameObject*> candidates(const UISystem& ui) const;

    // Whether a button can take the focus (and a tap at its centre would reach it).
    static bool reachable(const UISystem& ui, const GameObject& object);

    // Shortcuts of the screens: a key claimed at the moment is not used for navigation.
    // Returns an id for removeKeyClaim.
    int addKeyClaim(KeyClaim claim);
    void removeKeyClaim(int id);

private:
    void navigate(UISystem& ui);
    bool claimed(Key key) const;
    GameObject* defaultCandidate(const std::vector<GameObject*>& list) const;
    GameObject* step(const std::vector<GameObject*>& list, int dx, int dy) const;
    // Scrolls the list that holds `from` one entry on; false when it is at its end.
    static bool scrollToward(GameObject& from, int dx, int dy);
    // Scrolls the list that holds the button so that all of it shows.
    static void ensureVisible(GameObject& button);
    void showFrame();
    void removeFrame();

    Ref<GameObject> focused_;
    Ref<GameObject> held_;
    Ref<GameObject> frame_;
    Key heldBy_ = Key::Unknown;
    bool visible_ = false;
    std::vector<std::pair<int, KeyClaim>> claims_;
    int nextClaim_ = 1;
};

} // namespace engine
