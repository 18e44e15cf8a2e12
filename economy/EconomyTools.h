#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
class UISprite;
} // namespace engine

// Small helpers the economy screens share: switching a whole branch on or off, finding
// a named part below a screen (logged when it is missing) and reading the number after
// the "_" in a control's name.
class EconomyTools {
public:
    EconomyTools() = delete;

    // Activates or deactivates the object together with every object below it.
    static void SetActiveWithChildren(engine::GameObject* object, bool active);
    // The object at `path` below `root`; nullptr (logged with the screen's name) when absent.
    static engine::GameObject* Child(const engine::Transform& root, const std::string& path,
                                     const char* screen);
    template <class T>
    static T* Part(const engine::Transform& root, const std::string& path, const char* screen);
    // The number in piece `piece` of the name split at "_" ("Suit_3" → 3), or -1 when
    // that piece is missing or not a whole number.
    static int NumberInName(const std::string& name, int piece = 1);
    // Sets the sprite name when the sprite exists.
    static void SetSprite(engine::UISprite* sprite, const std::string& name);
};

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

template <class T>
T* EconomyTools::Part(const engine::Transform& root, const std::string& path, const char* screen) {
    engine::GameObject* object = Child(root, path, screen);
    T* c = object ? object->getComponent<T>() : nullptr;
    if (object && !c) engine::Log::error(std::string(screen) + ": '" + path + "' lacks the expected widget");
    return c;
}
