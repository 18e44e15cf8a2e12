#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The fields a component reads from scene and template files, declared once in
// Component::declareFields: each with its name, its kind and its default, bound to the
// member that holds it.
//
//     void MyButton::declareFields(engine::SceneFields& f) {
//         UIWidget::declareFields(f);            // a base class's fields first
//         f.add("target", target_, std::string("Main"));
//         f.add("speed", speed_, 1.f);
//         f.add("mode", mode_, Mode::Once, {{"once", Mode::Once}, {"loop", Mode::Loop}});
//         f.addColor("tint", tint_, glm::vec4(1.f));
//         float radius = radius_;                // a value that goes through a setter
//         f.add("radius", radius, 0.5f);
//         if (f.applying()) setRadius(radius);
//         f.declare("layout", engine::SceneFields::Kind::Json); // configure() reads it
//     }
//
// configure() runs after the declaration, for what needs code (nested data, clamping,
// loading resources). A test gives a component scene data as a file would with
// ObjectBuilder::configure(component, json).
//
// Loading a scene runs the declaration once in "apply" mode: every bound member gets its
// default, then the file's value when the file gives one of the right kind. Anything the
// file sets that the component does not declare, and any value of the wrong kind, is a
// problem naming the file, the object's path and the field. `--check-data` runs the same
// declarations in "describe" mode to check every scene and template without playing them.
class SceneFields {
public:
    // Color: [r, g, b] or [r, g, b, a] (alpha 1 when left out).
    enum class Kind { Float, Int, Bool, String, Vec2, Vec3, Vec4, Color, Strings, Floats, Ints, Json };
    static const char* kindName(Kind kind);

    struct Problem {
        std::string field;
        std::string message; // "unknown field", "expects a number", ...
    };

    // Describe mode: collects the declarations only; bound members keep their values.
    SceneFields() = default;
    // Apply mode: assigns defaults and the values of `data` (one component entry of a
    // scene file, with its "type").
    explicit SceneFields(const nlohmann::json& data) : data_(&data), apply_(true) {}

    void add(const char* name, float& target, float def);
    void add(const char* name, int& target, int def);
    void add(const char* name, bool& target, bool def);
    void add(const char* name, std::string& target, std::string def);
    void add(const char* name, glm::vec2& target, glm::vec2 def);
    void add(const char* name, glm::vec3& target, glm::vec3 def);
    void add(const char* name, glm::vec4& target, glm::vec4 def);
    void add(const char* name, std::vector<std::string>& target, std::vector<std::string> def = {});
    void add(const char* name, std::vector<float>& target, std::vector<float> def = {});
    void add(const char* name, std::vector<int>& target, std::vector<int> def = {});
    // A colour given as [r, g, b] or [r, g, b, a].
    void addColor(const char* name, glm::vec4& target, glm::vec4 def);
    // A text naming one of `choices` (an enum): any other text is a problem and keeps the
    // default. Several names may stand for one value.
    template <class E>
    void add(const char* name, E& target, E def, std::initializer_list<std::pair<const char*, E>> choices) {
        std::vector<std::string> names;
        for (const auto& c : choices)
            names.emplace_back(c.first);
        int i = choose(name, std::move(names));
        if (apply_) target = i >= 0 ? (choices.begin() + i)->second : def;
    }
    // A structured value (an object or a list of objects) that the component reads itself,
    // in configure() or from the bound copy. Its default is null (absent).
    void add(const char* name, nlohmann::json& target);
    // A field that configure() reads itself: declared with its kind, not bound.
    void declare(const char* name, Kind kind);

    // Apply mode: members get values (a declaration that goes through setters calls them
    // only then).
    bool applying() const { return apply_; }
    // Whether the file gave this field (apply mode; false in describe mode), of any kind.
    bool given(const char* name) const;

    struct Declared {
        std::string name;
        Kind kind;
        std::vector<std::string> choices; // for a text naming one of them; empty otherwise
    };
    const std::vector<Declared>& declared() const { return declared_; }

    // After the declaration: the fields of the file that were not declared and the values
    // of the wrong kind. "type" and "enabled" are every component entry's own.
    std::vector<Problem> problems() const;
    // The same check for an entry against a list of declarations (describe mode).
    static std::vector<Problem> check(const nlohmann::json& data, const std::vector<Declared>& declared);

private:
    const nlohmann::json* find(const char* name, Kind kind, std::vector<std::string> choices = {});
    int choose(const char* name, std::vector<std::string> choices);

    const nlohmann::json* data_ = nullptr;
    bool apply_ = false;
    std::vector<Declared> declared_;
    std::vector<Problem> kindProblems_;
};

} // namespace engine
