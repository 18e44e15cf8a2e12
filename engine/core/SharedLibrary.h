#pragma once

#include <initializer_list>
#include <mutex>
#include <string>

namespace engine {

// A shared library opened at run time (dlopen) rather than linked, so that a run which never
// needs it (headless, silent) does not map it nor the libraries it brings. The library stays
// open for the rest of the run once loaded. Its functions are bound by name into a table of
// function pointers; a missing library or function leaves a message naming it.
class SharedLibrary {
public:
    // `what` names the library in messages ("SDL2"); `fileNames` are tried in order.
    SharedLibrary(const char* what, std::initializer_list<const char*> fileNames);

    // Binds `fn` to the library's `symbol` (nullptr, with the first such error kept, when
    // the library is not loaded or lacks it).
    template <typename Fn> void bind(const char* symbol, Fn& fn) {
        fn = reinterpret_cast<Fn>(lookup(symbol));
    }

    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }

    // The table T of a library, loaded and bound once per run by `bindAll(library, table)`
    // (thread-safe); nullptr with the reason in `error` when it cannot be loaded.
    template <typename T>
    static const T* loadOnce(const char* what, std::initializer_list<const char*> fileNames,
                             void (*bindAll)(SharedLibrary&, T&), std::string& error) {
        struct Loaded {
            T table{};
            std::string error;
            bool ok = false;
        };
        static std::once_flag once;
        static Loaded loaded;
        std::call_once(once, [&] {
            SharedLibrary library(what, fileNames);
            if (library.handle_) bindAll(library, loaded.table);
            loaded.ok = library.ok();
            loaded.error = library.error();
        });
        if (!loaded.ok) {
            error = loaded.error;
            return nullptr;
        }
        return &loaded.table;
    }

private:
    void* lookup(const char* symbol);

    std::string what_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace engine
