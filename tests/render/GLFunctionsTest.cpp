/*
 * Tests how the OpenGL version text is read and how the function pointers are bound, without a
 * real context. A made-up loader hands out a dummy address for each name except those it is told
 * to lack, so both full and partial drivers can be played. The engine's function pointers are
 * global, so each load in the second test acts on what the one before it left.
 */
#include "engine/render/GLFunctions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::GLFunctions;

TEST(GLFunctionsTest, ReadsTheApiAndVersionFromTheContextsText) {
    struct Case {
        const char* text;
        bool ok;
        int major, minor;
        bool es;
    };
    // A valid text starts with major.minor, or has it after an OpenGL ES prefix, and may go on
    // with anything. A missing minor, a number that is not at the start and one too large for an
    // int are refused.
    for (const Case& c : {
             Case{"4.5 (Core Profile) Mesa 22.3.6", true, 4, 5, false},
             Case{"3.3.0 NVIDIA 535.104.05", true, 3, 3, false},
             Case{"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2, true},
             Case{"OpenGL ES-CM 1.1 Mesa", true, 1, 1, true},
             Case{"2.1", true, 2, 1, false},
             Case{"", false, 0, 0, false},
             Case{"OpenGL ES", false, 0, 0, false},
             Case{"4", false, 0, 0, false},
             Case{"4.", false, 0, 0, false},
             Case{"Mesa 4.5", false, 0, 0, false},
             Case{"99999999999999999999.1", false, 0, 0, false},
         }) {
        // Filled with values no case expects, so a refused text must reset all three fields, not
        // just leave them.
        GLFunctions::Version v{7, 7, true};
        EXPECT_EQ(GLFunctions::parseVersion(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.es, c.es) << c.text;
    }
    GLFunctions::Version v;
    EXPECT_FALSE(GLFunctions::parseVersion(nullptr, v));
}

// A stand-in for a context's loader: every function has an address but those named in
// `lacking`. The addresses are never called.
GLFunctions::Loader driverLacking(std::set<std::string> lacking) {
    // The set is captured by value because the loader is used after this function has returned.
    // The static char only supplies an address that is not null.
    return [lacking](const char* name) -> void* {
        static char anything;
        return lacking.count(name) ? nullptr : &anything;
    };
}

TEST(GLFunctionsTest, BindsEveryFunctionOrNamesEachOneTheDriverLacks) {
    std::string error;
    ASSERT_TRUE(GLFunctions::load(driverLacking({}), error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(engine::glClear, nullptr);
    EXPECT_NE(engine::glViewport, nullptr);

    EXPECT_FALSE(GLFunctions::load(driverLacking({"glUniformMatrix3x4fv", "glBlitFramebuffer"}), error));
    // The names come in the order of load itself, not in the order given to the test's loader.
    EXPECT_EQ(error, "the OpenGL driver lacks glBlitFramebuffer, glUniformMatrix3x4fv");
    // The first load had bound this one, so null shows that a failed load also drops an earlier
    // address.
    EXPECT_EQ(engine::glBlitFramebuffer, nullptr);

    // An optional function the driver lacks is left out, not named.
    ASSERT_TRUE(GLFunctions::load(driverLacking({"glReleaseShaderCompiler"}), error)) << error;
    EXPECT_EQ(engine::glReleaseShaderCompiler, nullptr);
    EXPECT_NE(engine::glBlitFramebuffer, nullptr);

    // A loader that finds nothing (no context) names them all, starting with the first.
    EXPECT_FALSE(GLFunctions::load(nullptr, error));
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(error.rfind("the OpenGL driver lacks glActiveTexture, ", 0), 0u) << error;
    EXPECT_NE(error.find("glViewport"), std::string::npos);
}

} // namespace
