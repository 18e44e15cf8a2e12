/*
 * Turns a vertex and a fragment source into one linked program. build() puts the same header and
 * #define lines in front of both sources, compiles each stage, links them, and at the first
 * failure leaves the driver's log in error_. The new program replaces the old one only once it has
 * linked, so a failed rebuild keeps the previous program.
 */
#include "engine/render/GLShader.h"

#include "engine/render/GLFunctions.h"

namespace engine {

namespace {
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GLShader::~GLShader() {
    if (program_) glDeleteProgram(program_);
}

std::string GLShader::header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool GLShader::build(const char* vertex, const char* fragment, const std::vector<std::string>& defines,
                     bool gles) {
    // GLSL wants #version before anything else, so the defines follow the header; "LIT 1" becomes
    // the line "#define LIT 1".
    std::string pre = header(gles);
    for (const auto& d : defines)
        pre += "#define " + d + "\n";
    GLuint vs = compile(GL_VERTEX_SHADER, pre + vertex, error_);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, pre + fragment, error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error_ = "link: " + log;
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // glUniform1i acts on the program in use, so it is made current first, and stays current
    // afterwards.
    glUseProgram(p);
    if (GLint t = glGetUniformLocation(p, "uTexture"); t >= 0) glUniform1i(t, 0);
    return true;
}

int GLShader::uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

} // namespace engine
