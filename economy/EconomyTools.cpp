/*
 * Helpers for switching, finding and naming scene objects. A failed lookup is logged and returns
 * null, and the switching and sprite helpers accept null, so a screen can pass the result straight
 * on to them.
 */
#include "economy/EconomyTools.h"

#include "engine/ui/UISprite.h"

#include <charconv>
#include <vector>

void EconomyTools::SetActiveWithChildren(engine::GameObject* object, bool active) {
    if (!object) return;
    object->setActive(active);
    for (engine::Transform* child : object->transform().children())
        SetActiveWithChildren(&child->gameObject(), active);
}

engine::GameObject* EconomyTools::Child(const engine::Transform& root, const std::string& path,
                                        const char* screen) {
    engine::Transform* t = root.find(path);
    if (!t)
        engine::Log::error(std::string(screen) + ": no object '" + path + "' under '" +
                           root.gameObject().name() + "'");
    return t ? &t->gameObject() : nullptr;
}

int EconomyTools::NumberInName(const std::string& name, int piece) {
    // Starts with one empty piece, so a name without an underscore still has piece 0, and two
    // underscores in a row give an empty piece between them.
    std::vector<std::string> pieces(1);
    for (char c : name) {
        if (c == '_')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (piece < 0 || static_cast<std::size_t>(piece) >= pieces.size()) return -1;
    const std::string& text = pieces[static_cast<std::size_t>(piece)];
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole piece must be used up: "12" gives 12, while "12a" stops at the a and gives -1.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return -1;
    return value;
}

void EconomyTools::SetSprite(engine::UISprite* sprite, const std::string& name) {
    if (sprite) sprite->setSpriteName(name);
}
