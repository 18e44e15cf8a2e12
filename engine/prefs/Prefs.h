#pragma once

#include "engine/prefs/PrefEntry.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace engine {

// The key-value preference store: 32-bit integers, floats and strings by case-sensitive
// key, kept in memory and written to an SQLite file in one transaction by save() (and at
// quit). A key never written reads 0 or empty; a key holds one kind at a time, and reading
// it as another kind gives the default.
//
// A file that cannot be opened or read is moved aside under a timestamped name, a fresh
// store is started and an error is logged; the game never stops for it.
class Prefs {
public:
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store of the running game (the most recently constructed one).
    static Prefs& current();

    // Opens (or creates) the store file. Returns false only when no file can be used at
    // all (the folder is not writable); the store then lives in memory.
    bool open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }
    // Where a damaged store was moved, when that happened at open.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last save in one transaction. Returns false (and
    // logs) when the file cannot be written; nothing in memory is lost.
    bool save();
    bool hasUnsavedChanges() const { return cleared_ || !dirtyList_.empty() || !deleted_.empty(); }

    // Every stored value, sorted by key.
    std::vector<PrefEntry> entries() const;

private:
    bool openDatabase(const std::filesystem::path& file, std::string& error);
    bool readAll(std::string& error);
    void closeDatabase();
    // A stored value and whether it changed since the last save.
    struct Slot {
        PrefEntry entry;
        bool dirty = false;
    };
    Slot& slotFor(const std::string& key, PrefKind kind);
    void markDirty(Slot& slot);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::unordered_map<std::string, Slot> values_;
    std::vector<Slot*> dirtyList_; // changed since the last save (node addresses are stable)
    std::set<std::string> deleted_;
    bool cleared_ = false;
    Prefs* previous_ = nullptr;
};

} // namespace engine
