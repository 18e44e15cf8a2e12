/*
 * Defines the renderer's OpenGL function pointers, fills them from a context's loader and reads
 * the version a context reports. The function lists expand once into the definitions and again
 * inside load, so both cover the same names. The pointers start null, so no GL call may come
 * before a successful load.
 */
#include "engine/render/GLFunctions.h"

#include <cctype>
#include <cstring>
#include <type_traits>

namespace engine {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool GLFunctions::load(const Loader& loader, std::string& error) {
    std::string missing;
    // Goes on past a missing function, so that error names each required one; an optional one is
    // just left null.
    auto bind = [&](auto& fn, const char* name, bool required) {
        void* address = loader ? loader(name) : nullptr;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(address);
        if (!address && required) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
#define ENGINE_GL_BIND(type, name) bind(name, #name, true);
    ENGINE_GL_FUNCTIONS(ENGINE_GL_BIND)
#undef ENGINE_GL_BIND
#define ENGINE_GL_BIND_OPTIONAL(type, name) bind(name, #name, false);
    ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_BIND_OPTIONAL)
#undef ENGINE_GL_BIND_OPTIONAL
    if (missing.empty()) return true;
    error = "the OpenGL driver lacks " + missing;
    return false;
}

bool GLFunctions::parseVersion(const char* text, Version& version) {
    version = {};
    if (!text) return false;
    // OpenGL ES names itself ("OpenGL ES 3.0", "OpenGL ES-CM 1.1"); desktop GL starts with
    // the number.
    constexpr const char* kEs = "OpenGL ES";
    if (std::strncmp(text, kEs, std::strlen(kEs)) == 0) {
        version.es = true;
        text += std::strlen(kEs);
        while (*text && !std::isdigit(static_cast<unsigned char>(*text)))
            ++text;
    }
    // Reads at least one digit and stops once the value reaches 1000, which keeps it from
    // overflowing. "4.5 (Core" gives 4 here, then 5 after the dot.
    auto number = [&text](int& out) {
        if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
        out = 0;
        for (; std::isdigit(static_cast<unsigned char>(*text)) && out < 1000; ++text)
            out = out * 10 + (*text - '0');
        return true;
    };
    bool ok = number(version.major) && *text == '.';
    if (ok) {
        ++text;
        ok = number(version.minor);
    }
    if (!ok) version = {};
    return ok;
}

} // namespace engine
