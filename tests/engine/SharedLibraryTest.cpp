/*
 * Checks binding functions by name from a shared library and the error texts left by a missing
 * library or function. It uses the C library under its Linux name.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::SharedLibrary;

namespace {
struct StringFunctions {
    decltype(&::strlen) length = nullptr;
    decltype(&::strlen) missing = nullptr;
};
} // namespace

TEST(SharedLibrary, BindsByNameAndNamesWhatIsMissing) {
    // The names are tried in turn: the first does not exist, so success shows that the second was
    // used.
    SharedLibrary libc("the C library", {"libfencing-no-such-library.so.0", "libc.so.6"});
    StringFunctions f;
    libc.bind("strlen", f.length);
    ASSERT_TRUE(libc.ok()) << libc.error();
    ASSERT_NE(f.length, nullptr);
    EXPECT_EQ(f.length("touch"), 5u);

    libc.bind("fencing_no_such_function", f.missing);
    EXPECT_EQ(f.missing, nullptr);
    EXPECT_FALSE(libc.ok());
    EXPECT_EQ(libc.error(), "the C library has no fencing_no_such_function");

    SharedLibrary absent("Absent", {"libfencing-absent.so.1", "libfencing-absent.so"});
    absent.bind("strlen", f.length);
    EXPECT_FALSE(absent.ok());
    // This pointer was bound above, so null shows that a failed bind clears it.
    EXPECT_EQ(f.length, nullptr);
    // Compares only the start, since the reason that follows varies.
    EXPECT_EQ(absent.error().rfind("cannot load Absent (libfencing-absent.so.1, libfencing-absent.so): ", 0),
              0u)
        << absent.error();
}

TEST(SharedLibrary, LoadsATableOnceAndKeepsTheFailure) {
    int binds = 0;
    // Static because bindAll is passed as a plain function pointer and so cannot capture binds.
    static int* counter = nullptr;
    counter = &binds;
    auto bindAll = [](SharedLibrary& l, StringFunctions& f) {
        ++*counter;
        l.bind("strlen", f.length);
        l.bind("fencing_no_such_function", f.missing);
    };
    std::string error;
    EXPECT_EQ(SharedLibrary::loadOnce<StringFunctions>("libc", {"libc.so.6"}, +bindAll, error), nullptr);
    EXPECT_EQ(error, "libc has no fencing_no_such_function");
    // Cleared so that the second call must supply the kept error itself, without binding again.
    error.clear();
    EXPECT_EQ(SharedLibrary::loadOnce<StringFunctions>("libc", {"libc.so.6"}, +bindAll, error), nullptr);
    EXPECT_EQ(error, "libc has no fencing_no_such_function");
    EXPECT_EQ(binds, 1);
}
