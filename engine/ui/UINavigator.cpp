/*
 * Lets keyboard and gamepad keys move a focus between on-screen buttons, press them and show a
 * frame around the focused one. Each update first navigates: it reads the unclaimed keys, lists
 * the buttons reachable at present, moves the focus or presses its button, scrolls a list if
 * needed and places the frame. It then releases a held button whose key is up. Focus and
 * visibility are separate state, and screen y grows upwards.
 */
#include "engine/ui/UINavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The frame's panel draws above every menu panel.
constexpr int kFramePanelDepth = 100000;
// Virtual pixels between a button's edge and its focus frame.
constexpr float kFrameMargin = 8.f;

// The collider's box in screen pixels: (xmin, ymin, xmax, ymax).
glm::vec4 screenRect(const UIBoxCollider& c) {
    // All four corners are transformed, so a rotated or mirrored box still gets an upright
    // rectangle that encloses it.
    const Transform& t = c.transform();
    glm::mat4 m = UISpace::toVirtual(t);
    glm::vec2 half = c.size() * 0.5f;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            glm::vec2 local = c.center() + glm::vec2(sx * half.x, sy * half.y);
            glm::vec2 s = UISpace::virtualToScreen(t, glm::vec2(m * glm::vec4(local, 0.f, 1.f)));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
    return glm::vec4(lo, hi);
}

glm::vec2 centreOf(const glm::vec4& r) {
    return glm::vec2((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f);
}

bool hasReceiver(const GameObject& g) {
    // Destroyed or disabled receivers do not count, so an object whose only listener is switched
    // off cannot take the focus.
    for (const auto& c : g.components())
        if (c && !c->isDestroyed() && c->enabled() && dynamic_cast<const UIEventReceiver*>(c.get()))
            return true;
    return false;
}

UIBoxCollider* colliderOf(const GameObject& g) {
    return const_cast<GameObject&>(g).getComponent<UIBoxCollider>();
}

bool shiftHeld(const Input& in) {
    return in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
}

} // namespace

bool UINavigator::reachable(const UISystem& ui, const GameObject& g) {
    UIBoxCollider* c = colliderOf(g);
    if (!c || !c->enabled() || !g.activeInHierarchy() || !hasReceiver(g)) return false;
    if (auto* w = const_cast<GameObject&>(g).getComponent<UIWidget>(); w && w->finalAlpha() < 0.05f)
        return false;
    glm::vec4 r = screenRect(*c);
    const float screenArea = static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
    float area = std::max(0.f, r.z - r.x) * std::max(0.f, r.w - r.y);
    // A box that covers kCatcherShare of the screen or more is taken for a background that catches
    // clicks, not for a button.
    if (area <= 0.f || area >= kCatcherShare * screenArea) return false;
    glm::vec2 centre = centreOf(r);
    if (centre.x < 0.f || centre.y < 0.f || centre.x > static_cast<float>(Screen::width()) ||
        centre.y > static_cast<float>(Screen::height()))
        return false;
    // The centre stands for the whole button: a partly covered one still counts while its centre
    // is free.
    return ui.raycast(centre) == &g; // else covered, or clipped away
}

std::vector<GameObject*> UINavigator::candidates(const UISystem& ui) const {
    struct Entry {
        GameObject* object;
        glm::vec2 centre;
    };
    std::vector<Entry> found;
    World* world = World::current();
    if (!world) return {};
    for (UIBoxCollider* c : world->findObjectsOfType<UIBoxCollider>())
        if (reachable(ui, c->gameObject()))
            found.push_back(Entry{&c->gameObject(), centreOf(screenRect(*c))});
    // Reading order: rows from the top (a row is a band of a few pixels), then left to right.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (std::abs(a.centre.y - b.centre.y) > 4.f) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<GameObject*> out;
    out.reserve(found.size());
    for (auto& e : found)
        out.push_back(e.object);
    return out;
}

GameObject* UINavigator::defaultCandidate(const std::vector<GameObject*>& list) const {
    // The largest button is the screen's main one (Play, the panel's confirm button).
    GameObject* best = nullptr;
    // Starting below zero lets the first candidate win. A later one must be larger by more than 1
    // square pixel, so equal buttons resolve to the first in reading order. An empty list gives
    // nullptr.
    float bestArea = -1.f;
    for (GameObject* g : list) {
        glm::vec4 r = screenRect(*colliderOf(*g));
        float area = (r.z - r.x) * (r.w - r.y);
        if (area > bestArea + 1.f) {
            best = g;
            bestArea = area;
        }
    }
    return best;
}

// Returns the focused object itself when nothing lies that way, which navigate takes as its cue to
// scroll. That object must have a collider, as members of the candidate list do.
GameObject* UINavigator::step(const std::vector<GameObject*>& list, int dx, int dy) const {
    GameObject* from = focused_.get();
    if (!from) return defaultCandidate(list);
    glm::vec2 origin = centreOf(screenRect(*colliderOf(*from)));
    glm::vec2 dir(static_cast<float>(dx), static_cast<float>(dy));
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* g : list) {
        if (g == from) continue;
        glm::vec2 d = centreOf(screenRect(*colliderOf(*g))) - origin;
        float along = glm::dot(d, dir);
        // Skips buttons that lie behind the origin or level with it in the direction asked for.
        if (along <= 1.f) continue;
        // A button 100 pixels straight ahead scores 100, while one 60 ahead and 30 aside scores 60
        // + 2 * 30 = 120, so the straight one wins.
        float across = std::abs(dir.x != 0.f ? d.y : d.x);
        // Buttons in line come first; a button off to the side counts as farther away.
        float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = g;
        }
    }
    return best ? best : from;
}

int UINavigator::addKeyClaim(KeyClaim claim) {
    claims_.emplace_back(nextClaim_, std::move(claim));
    // Ids only count up, so the id of a removed claim is not handed out again.
    return nextClaim_++;
}

void UINavigator::removeKeyClaim(int id) {
    std::erase_if(claims_, [&](const auto& c) { return c.first == id; });
}

namespace {
UIScrollView* scrollViewAbove(const GameObject& g) {
    // Starts at the parent and passes over inactive views, so the nearest working one is found.
    for (Transform* t = g.transform().parent(); t; t = t->parent())
        if (auto* sv = t->gameObject().getComponent<UIScrollView>(); sv && sv->isActiveAndEnabled())
            return sv;
    return nullptr;
}
} // namespace

void UINavigator::ensureVisible(GameObject& g) {
    UIScrollView* view = scrollViewAbove(g);
    UIBoxCollider* c = colliderOf(g);
    if (!view || !c) return;
    // The button's box in the list's own space, where the visible region moves as it scrolls.
    glm::mat4 toView =
        glm::inverse(UISpace::toVirtual(view->transform())) * UISpace::toVirtual(g.transform());
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    glm::vec2 half = c->size() * 0.5f;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            glm::vec2 p(toView * glm::vec4(c->center() + glm::vec2(sx * half.x, sy * half.y), 0.f, 1.f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    glm::vec4 v = view->viewBounds();
    // The smallest shift that brings the button inside. For a view from -100 to 100 in y and a
    // button from -130 to -90, d.y = -100 + 130 = 30, which lifts the content just far enough.
    // When an entry sticks out on both sides, its left or lower edge is the one aligned.
    glm::vec2 d(0.f);
    if (lo.x < v.x)
        d.x = v.x - lo.x;
    else if (hi.x > v.z)
        d.x = v.z - hi.x;
    if (lo.y < v.y)
        d.y = v.y - lo.y;
    else if (hi.y > v.w)
        d.y = v.w - hi.y;
    if (d == glm::vec2(0.f)) return;
    view->moveRelative(d);
    // The shift may pass the limits of the content, so the correction constrainOffset reports is
    // applied at once.
    const glm::vec2 back = view->constrainOffset();
    if (back != glm::vec2(0.f)) view->moveRelative(back);
}

bool UINavigator::scrollToward(GameObject& from, int dx, int dy) {
    UIScrollView* view = scrollViewAbove(from);
    UIBoxCollider* c = colliderOf(from);
    if (!view || !c) return false;
    // Compared at the end to tell whether the list moved. At its limit the correction undoes the
    // shift, and the false result ends the retries in navigate.
    const glm::vec3 before = view->transform().localPosition();
    // One entry's size (with a little of the gap) in the direction asked for.
    const glm::vec2 size = c->size() * 1.1f;
    // The content moves against the key: Down has dy = -1, so an entry 60 high shifts it up by 66.
    view->moveRelative(glm::vec2(-static_cast<float>(dx) * size.x, -static_cast<float>(dy) * size.y));
    const glm::vec2 back = view->constrainOffset();
    if (back != glm::vec2(0.f)) view->moveRelative(back);
    return view->transform().localPosition() != before;
}

bool UINavigator::claimed(Key key) const {
    return std::any_of(claims_.begin(), claims_.end(),
                       [&](const auto& c) { return c.second && c.second(key); });
}

// Only records the focus. The frame appears at the next update, which moves the focus elsewhere if
// the object cannot be reached.
void UINavigator::setFocus(GameObject* object) {
    focused_.reset(object);
    visible_ = object != nullptr;
    if (!visible_) removeFrame();
}

// Keeps focused_, so the next navigation key carries on from the same button if it is still
// reachable.
void UINavigator::hide() {
    visible_ = false;
    removeFrame();
}

void UINavigator::update(UISystem& ui) {
    navigate(ui);
    // A held button is released with its key, wherever the focus went meanwhile; a key
    // pressed and released within one frame clicks at once.
    const Input& in = Input::current();
    if (GameObject* h = held_.get(); h && !in.getKey(heldBy_)) {
        // Cleared before releaseObject, so code run by the release finds no button held.
        held_.reset(nullptr);
        heldBy_ = Key::Unknown;
        ui.releaseObject(*h);
    } else if (!held_.get()) {
        heldBy_ = Key::Unknown;
    }
}

void UINavigator::navigate(UISystem& ui) {
    const Input& in = Input::current();

    // The pointer takes over: the frame goes until a key asks for it again.
    if (visible_)
        for (const auto& e : in.pointerEvents())
            if (e.type == Input::PointerEvent::Type::Press) {
                hide();
                break;
            }

    const bool tab = in.getKeyDown(Key::Tab) && !claimed(Key::Tab);
    const bool left = in.getKeyDown(Key::Left) && !claimed(Key::Left);
    const bool right = in.getKeyDown(Key::Right) && !claimed(Key::Right);
    const bool up = in.getKeyDown(Key::Up) && !claimed(Key::Up);
    const bool down = in.getKeyDown(Key::Down) && !claimed(Key::Down);
    Key confirm = Key::Unknown;
    // When several of these go down in one frame the last in the list is kept, and only one press
    // results.
    for (Key k : {Key::Return, Key::Space, Key::PadA})
        if (in.getKeyDown(k) && !claimed(k)) confirm = k;
    const bool navigating = tab || left || right || up || down || confirm != Key::Unknown;

    // The pad's B is the back key of the screens.
    if (in.getKeyDown(Key::PadB) && !claimed(Key::PadB)) Input::current().tapKey(kBackKey);

    GameObject* current = focused_.get();
    // With the frame hidden and no key pressed, the raycasts behind candidates are skipped.
    if (!visible_ && !navigating) {
        if (frame_.get()) removeFrame();
        return;
    }

    std::vector<GameObject*> list = candidates(ui);
    bool reachable = current && std::find(list.begin(), list.end(), current) != list.end();
    if (!reachable) {
        // The focused button went away or a panel covers it: the focus moves to what is on top.
        current = defaultCandidate(list);
        focused_.reset(current);
        if (navigating && current) {
            // The first key only shows where the focus is, except a press, which acts.
            visible_ = true;
            if (confirm == Key::Unknown) {
                showFrame();
                return;
            }
        }
    }
    if (navigating) visible_ = true;

    if (tab && !list.empty()) {
        auto it = std::find(list.begin(), list.end(), current);
        // With 3 buttons, Tab goes from index 2 to (2 + 1) % 3 = 0, and with Shift from 0 to 2. An
        // index of -1 leads to the first or, with Shift, the last.
        std::ptrdiff_t i = it == list.end() ? -1 : it - list.begin();
        std::ptrdiff_t n = static_cast<std::ptrdiff_t>(list.size());
        i = shiftHeld(in) ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
        focused_.reset(list[static_cast<std::size_t>(i)]);
        ensureVisible(*list[static_cast<std::size_t>(i)]);
    } else if (left || right || up || down) {
        const int dx = right ? 1 : left ? -1 : 0, dy = up ? 1 : down ? -1 : 0;
        // Getting current back means nothing reachable lies that way. The loop below rebuilds the
        // candidates after each scroll, because entries outside the clip region are not reachable
        // before it; it ends after 8 tries or when the list can no longer move.
        GameObject* next = step(list, dx, dy);
        // At the edge of a scrolling list the list moves on to show the next entry.
        for (int tries = 0; next && next == current && tries < 8 && scrollToward(*current, dx, dy); ++tries)
            next = step(candidates(ui), dx, dy);
        focused_.reset(next);
        if (next) ensureVisible(*next);
    } else if (confirm != Key::Unknown && focused_.get() && !held_.get()) {
        // Recorded as held only if the press was accepted, so update releases just what was
        // pressed. Another confirm key during a hold is ignored.
        if (ui.pressObject(*focused_.get())) {
            held_.reset(focused_.get());
            heldBy_ = confirm;
        }
    }
    // Placed again at each pass, so the frame follows a button that moves or scrolls.
    showFrame();
}

void UINavigator::showFrame() {
    GameObject* target = focused_.get();
    UIBoxCollider* c = target ? colliderOf(*target) : nullptr;
    UIRoot* root = target ? UISpace::rootOf(target->transform()) : nullptr;
    if (!visible_ || !c || !root) {
        removeFrame();
        return;
    }
    GameObject* frame = frame_.get();
    // The frame is a child of the target's root, so a focus under another root needs a new frame.
    if (frame && UISpace::rootOf(frame->transform()) != root) {
        removeFrame();
        frame = nullptr;
    }
    if (!frame) {
        // The frame gets no collider, so it does not turn up among the candidates.
        frame = target->world().createObject(kFrameName, &root->transform());
        auto* panel = frame->addComponent<UIPanel>();
        panel->setDepth(kFramePanelDepth);
        auto* sprite = frame->addComponent<UISprite>();
        sprite->setType(UISprite::Type::Sliced);
        sprite->setSpriteName(kFrameSprite);
        frame_.reset(frame);
    }
    glm::vec4 r = screenRect(*c);
    // Going through screen pixels into the root's virtual pixels takes in any scaling by the
    // button's parents. A button 200 by 60 in the root's pixels gets a frame of 216 by 76, 8 more
    // on each side.
    glm::vec2 lo = UISpace::screenToVirtual(root->transform(), glm::vec2(r.x, r.y));
    glm::vec2 hi = UISpace::screenToVirtual(root->transform(), glm::vec2(r.z, r.w));
    frame->transform().setLocalPosition(glm::vec3((lo + hi) * 0.5f, 0.f));
    if (auto* sprite = frame->getComponent<UISprite>())
        sprite->setDimensions(std::abs(hi.x - lo.x) + 2.f * kFrameMargin,
                              std::abs(hi.y - lo.y) + 2.f * kFrameMargin);
}

void UINavigator::removeFrame() {
    // Callers need not check for a frame first: without one, only the handle is cleared.
    if (GameObject* f = frame_.get()) f->world().destroy(f);
    frame_.reset(nullptr);
}

} // namespace engine
