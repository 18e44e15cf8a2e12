#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One linked GLSL program built from shared source text for desktop GL 3.3 core or
// GL ES 3.0 (needs a current context).
class GLShader {
public:
    GLShader() = default;
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    // False (with the compiler's log in error()) when it does not build.
    bool build(const char* vertex, const char* fragment, const std::vector<std::string>& defines, bool gles);
    // The version and precision header for the context kind.
    static std::string header(bool gles);

    std::uint32_t program() const { return program_; }
    int uniform(const char* name) const;
    const std::string& error() const { return error_; }

private:
    std::uint32_t program_ = 0;
    std::string error_;
};

} // namespace engine
