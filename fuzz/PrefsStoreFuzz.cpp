// Fuzz target: opening a preference store file of any content, recovering what can be
// read, and saving into it again. Whatever the file held, the store opens (or refuses
// cleanly) and a value saved after recovery reads back.
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-fuzz-prefs-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    for (auto& e : std::filesystem::directory_iterator(dir))
        std::filesystem::remove(e.path());
    const auto file = dir / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::Prefs reader;
        reader.setBusyTimeoutMs(0);
        std::string error;
        if (reader.openReadOnly(file, error))
            for (const auto& e : reader.entries())
                (void)e.valueText();
    }
    {
        engine::Prefs p;
        p.setBusyTimeoutMs(0);
        if (!p.open(file)) return 0;
        for (const auto& e : p.entries())
            (void)e.valueText();
        p.setInt("FuzzCheck", 12345);
        if (!p.save()) std::abort();
    }
    engine::Prefs again;
    again.setBusyTimeoutMs(0);
    if (!again.open(file) || again.getInt("FuzzCheck") != 12345 || !again.movedAside().empty()) std::abort();
    return 0;
}
