/*
 * Matches JSON values against the fields a component declares, assigns the bound members and
 * collects what does not fit. The add overloads, addColor, choose and declare go through find,
 * which records the declaration, tests the value with valueProblem and returns a pointer into the
 * JSON or null; the caller then converts the value or falls back to the default. Wrong values wait
 * in kindProblems_ until problems() joins them with the undeclared keys. check() applies the same
 * test to a ready list of declarations and assigns nothing.
 */
#include "engine/core/SceneFields.h"

#include <algorithm>

namespace engine {

namespace {

// The conversions after find rely on this test, since get<>() throws when, say, a text is read as
// a number. A whole number passes as Float, but 2.0 does not pass as Int because the parser stores
// it as floating point. An empty list passes as Strings, Floats or Ints.
bool isKind(const nlohmann::json& v, SceneFields::Kind kind) {
    using K = SceneFields::Kind;
    auto numbers = [&](std::size_t n) {
        if (!v.is_array() || v.size() != n) return false;
        return std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
    };
    switch (kind) {
    case K::Float:
        return v.is_number();
    case K::Int:
        return v.is_number_integer();
    case K::Bool:
        return v.is_boolean() || v.is_number_integer();
    case K::String:
        return v.is_string();
    case K::Vec2:
        return numbers(2);
    case K::Vec3:
        return numbers(3);
    case K::Vec4:
        return numbers(4);
    case K::Color:
        return numbers(3) || numbers(4);
    case K::Strings:
        return v.is_array() &&
               std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_string(); });
    case K::Floats:
        return v.is_array() &&
               std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
    case K::Ints:
        return v.is_array() &&
               std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number_integer(); });
    case K::Json:
        return true;
    }
    return false;
}

// The problem with a value for a declaration, or an empty text.
std::string valueProblem(const nlohmann::json& v, const SceneFields::Declared& d) {
    if (!isKind(v, d.kind)) return std::string("expects ") + SceneFields::kindName(d.kind);
    // Choices are recorded only through choose, which uses Kind::String, so once isKind has passed
    // the value is known to be a text and get<std::string>() cannot throw.
    if (d.choices.empty() ||
        std::find(d.choices.begin(), d.choices.end(), v.get<std::string>()) != d.choices.end())
        return {};
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "'" + std::string.
    auto quoted = [](const std::string& s) {
        std::string q(1, '\'');
        q.append(s).push_back('\'');
        return q;
    };
    std::string list;
    for (const auto& c : d.choices) {
        // The search includes the quotes, so a choice "on" is not mistaken for part of an earlier
        // 'once'.
        if (list.find(quoted(c)) != std::string::npos) continue; // a name given twice
        if (!list.empty()) list.append(", ");
        list.append(quoted(c));
    }
    // With the choices "once" and "loop", the value "fast" gives: 'fast' is not one of 'once',
    // 'loop'.
    std::string out = quoted(v.get<std::string>());
    out.append(" is not one of ").append(list);
    return out;
}

// Both check and problems skip these keys, so an entry holding nothing but its "type" produces no
// unknown-field report.
bool isOwnKey(const std::string& key) {
    return key == "type" || key == "enabled";
}

// Needs an array of at least N numbers; callers get that from the kind test in find.
template <int N> glm::vec<N, float> toVec(const nlohmann::json& v) {
    glm::vec<N, float> out(0.f);
    for (int i = 0; i < N; ++i)
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    return out;
}

} // namespace

const char* SceneFields::kindName(Kind kind) {
    switch (kind) {
    case Kind::Float:
        return "a number";
    case Kind::Int:
        return "a whole number";
    case Kind::Bool:
        return "true or false";
    case Kind::String:
        return "a text";
    case Kind::Vec2:
        return "[x, y]";
    case Kind::Vec3:
        return "[x, y, z]";
    case Kind::Vec4:
        return "[x, y, z, w]";
    case Kind::Color:
        return "[r, g, b] or [r, g, b, a]";
    case Kind::Strings:
        return "a list of texts";
    case Kind::Floats:
        return "a list of numbers";
    case Kind::Ints:
        return "a list of whole numbers";
    case Kind::Json:
        return "a value";
    }
    return "a value";
}

const nlohmann::json* SceneFields::find(const char* name, Kind kind, std::vector<std::string> choices) {
    // Recorded before any early return, so describe mode and absent fields still end up in
    // declared_, and problems() does not take the key for an unknown one.
    declared_.push_back({name, kind, std::move(choices)});
    if (!apply_ || !data_ || !data_->is_object()) return nullptr;
    auto it = data_->find(name);
    if (it == data_->end()) return nullptr;
    if (std::string p = valueProblem(*it, declared_.back()); !p.empty()) {
        kindProblems_.push_back({name, std::move(p)});
        return nullptr;
    }
    // Points into the caller's JSON, not a copy, so that data must outlive this object.
    return &*it;
}

// Gives the position of the text in the choices, or -1 for absent, invalid or describe mode. The
// enum overload of add uses it as an index into its own pairs, so both lists must keep the same
// order: with "once" and "loop", the text "loop" gives 1. A name listed twice resolves to its
// first position.
int SceneFields::choose(const char* name, std::vector<std::string> choices) {
    auto* v = find(name, Kind::String, std::move(choices));
    if (!v) return -1;
    const auto& names = declared_.back().choices;
    return static_cast<int>(std::find(names.begin(), names.end(), v->get<std::string>()) - names.begin());
}

void SceneFields::addColor(const char* name, glm::vec4& target, glm::vec4 def) {
    auto* v = find(name, Kind::Color);
    if (!apply_) return;
    if (!v)
        target = def;
    else
        target = v->size() == 4 ? toVec<4>(*v) : glm::vec4(toVec<3>(*v), 1.f);
}

void SceneFields::add(const char* name, float& target, float def) {
    auto* v = find(name, Kind::Float);
    if (apply_) target = v ? v->get<float>() : def;
}
void SceneFields::add(const char* name, int& target, int def) {
    auto* v = find(name, Kind::Int);
    if (apply_) target = v ? v->get<int>() : def;
}
void SceneFields::add(const char* name, bool& target, bool def) {
    auto* v = find(name, Kind::Bool);
    // Kind::Bool also admits whole numbers, which need their own conversion: 0 is false, and 1 or
    // 2 is true.
    if (apply_) target = v ? (v->is_boolean() ? v->get<bool>() : v->get<int>() != 0) : def;
}
void SceneFields::add(const char* name, std::string& target, std::string def) {
    auto* v = find(name, Kind::String);
    if (apply_) target = v ? v->get<std::string>() : std::move(def);
}
void SceneFields::add(const char* name, glm::vec2& target, glm::vec2 def) {
    auto* v = find(name, Kind::Vec2);
    if (apply_) target = v ? toVec<2>(*v) : def;
}
void SceneFields::add(const char* name, glm::vec3& target, glm::vec3 def) {
    auto* v = find(name, Kind::Vec3);
    if (apply_) target = v ? toVec<3>(*v) : def;
}
void SceneFields::add(const char* name, glm::vec4& target, glm::vec4 def) {
    auto* v = find(name, Kind::Vec4);
    if (apply_) target = v ? toVec<4>(*v) : def;
}
void SceneFields::add(const char* name, std::vector<std::string>& target, std::vector<std::string> def) {
    auto* v = find(name, Kind::Strings);
    if (apply_) target = v ? v->get<std::vector<std::string>>() : std::move(def);
}
void SceneFields::add(const char* name, std::vector<float>& target, std::vector<float> def) {
    auto* v = find(name, Kind::Floats);
    if (apply_) target = v ? v->get<std::vector<float>>() : std::move(def);
}
void SceneFields::add(const char* name, std::vector<int>& target, std::vector<int> def) {
    auto* v = find(name, Kind::Ints);
    if (apply_) target = v ? v->get<std::vector<int>>() : std::move(def);
}
// An explicit null in the file and an absent field both leave the target null; given() tells them
// apart.
void SceneFields::add(const char* name, nlohmann::json& target) {
    auto* v = find(name, Kind::Json);
    if (apply_) target = v ? *v : nlohmann::json();
}
// The returned value is ignored, but in apply mode find still tests its kind, so a mismatch shows
// up in problems().
void SceneFields::declare(const char* name, Kind kind) {
    find(name, kind);
}

bool SceneFields::given(const char* name) const {
    return apply_ && data_ && data_->is_object() && data_->contains(name);
}

// Reports at most one problem per key. If a name was declared more than once, the first
// declaration decides. Data that is not an object gives an empty list.
std::vector<SceneFields::Problem> SceneFields::check(const nlohmann::json& data,
                                                     const std::vector<Declared>& declared) {
    std::vector<Problem> out;
    if (!data.is_object()) return out;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (isOwnKey(it.key())) continue;
        auto d = std::find_if(declared.begin(), declared.end(),
                              [&](const Declared& x) { return x.name == it.key(); });
        if (d == declared.end())
            out.push_back({it.key(), "unknown field"});
        else if (std::string p = valueProblem(it.value(), *d); !p.empty())
            out.push_back({it.key(), std::move(p)});
    }
    return out;
}

// Kind problems come first, in the order of declaration, followed by the unknown keys. Called
// before the declarations are complete, it would report the remaining fields as unknown.
std::vector<SceneFields::Problem> SceneFields::problems() const {
    std::vector<Problem> out = kindProblems_;
    if (!data_ || !data_->is_object()) return out;
    for (auto it = data_->begin(); it != data_->end(); ++it) {
        if (isOwnKey(it.key())) continue;
        bool known = std::any_of(declared_.begin(), declared_.end(),
                                 [&](const Declared& d) { return d.name == it.key(); });
        if (!known) out.push_back({it.key(), "unknown field"});
    }
    return out;
}

} // namespace engine
