#pragma once

// The OpenGL (3.3 core or ES 3.0) functions the renderer calls. They are pointers, bound by
// GLFunctions::load from the current context's own loader (SDL_GL_GetProcAddress) when a
// renderer is created, so the program links no GL library at all and a headless run never
// looks one up. <GL/glcorearb.h> gives the types, the constants and the pointer types; it
// declares no functions of its own. A GL call that is not in this list does not compile:
// add the function here.
#include <GL/glcorearb.h>

#include <functional>
#include <string>

// X(pointer type, function name) for every function the renderer calls.
#define ENGINE_GL_FUNCTIONS(X)                                                                               \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                           \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                         \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                             \
    X(PFNGLCLEARPROC, glClear)                                                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                     \
    X(PFNGLCLEARSTENCILPROC, glClearStencil)                                                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                   \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                                         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLFINISHPROC, glFinish)                                                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                           \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                           \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                         \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                                             \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv)                   \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                               \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                             \
    X(PFNGLSCISSORPROC, glScissor)                                                                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                                                   \
    X(PFNGLSTENCILOPPROC, glStencilOp)                                                                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                               \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                               \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                                     \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                                         \
    X(PFNGLUNIFORMMATRIX3X4FVPROC, glUniformMatrix3x4fv)                                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLVIEWPORTPROC, glViewport)

// Functions the renderer does without when the driver lacks them: nullptr then, so each call
// checks first. glReleaseShaderCompiler (OpenGL ES, OpenGL 4.1 or ARB_ES2_compatibility)
// lets the driver free what compiling needs until the next compile.
#define ENGINE_GL_OPTIONAL_FUNCTIONS(X) X(PFNGLRELEASESHADERCOMPILERPROC, glReleaseShaderCompiler)

namespace engine {

#define ENGINE_GL_DECLARE(type, name) extern type name;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

struct GLFunctions {
    // A context's loader: the address of a GL function by name, nullptr when it has none.
    using Loader = std::function<void*(const char* name)>;

    // Binds every function of the list through `loader`; false, with every function the
    // driver lacks named in `error`, when one is missing (the renderer then calls none).
    // An optional function the driver lacks is left nullptr.
    static bool load(const Loader& loader, std::string& error);

    // The API and version a context reports in its GL_VERSION text: "4.5 (Core Profile)
    // Mesa 22.3.6" is OpenGL 4.5, "OpenGL ES 3.2 Mesa 22.3.6" OpenGL ES 3.2. False when the
    // text names no version.
    struct Version {
        int major = 0, minor = 0;
        bool es = false;
    };
    static bool parseVersion(const char* text, Version& version);
};

} // namespace engine
