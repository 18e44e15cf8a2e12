#pragma once

#include "engine/prefs/PrefEntry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
// A file locked by another program is waited for (busyTimeoutMs) and never taken for a
// damaged one: open() then fails with busy() set and the file is left alone. A row that
// cannot be read (unknown kind, a value that does not fit its kind) is left out with a
// warning naming its key and listed in damagedKeys(); a copy of the file is kept beside it
// before anything is written back. Only a file that SQLite itself cannot read (its quick
// check fails, or it is no database) is moved aside under a timestamped name; the rows
// that can still be read from it are carried over into the fresh store.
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
    // Opens the file for reading only: nothing is created, moved or written, and save()
    // refuses. False (with the reason in `error`) when the file cannot be read as a store;
    // damaged rows are left out and listed as at open().
    bool openReadOnly(const std::filesystem::path& file, std::string& error);
    // How long open() and save() wait for another program's lock.
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }
    // The last open() failed because another program holds the file locked.
    bool busy() const { return busy_; }
    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }
    // Where a damaged store was moved, when that happened at open.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // Keys whose stored rows could not be read at open (they read as never written, and
    // their rows go at the next save), and the copy of the file kept before that save.
    const std::vector<std::string>& damagedKeys() const { return damagedKeys_; }
    void clearDamagedKeys() { damagedKeys_.clear(); }
    const std::filesystem::path& damagedCopy() const { return damagedCopy_; }
    // Copies the file beside itself as "<file>.<tag>-<timestamp>"; empty when that failed.
    std::filesystem::path keepCopy(const std::string& tag);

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
    // The progress should reach the file soon: the engine saves at the end of the frame,
    // once however many requests came in that frame.
    void requestSave() { saveRequested_ = true; }
    bool saveRequested() const { return saveRequested_; }
    // Saves when a save was requested; returns false when that save failed.
    bool saveIfRequested();
    // Why the last save failed; empty after a successful one.
    const std::string& lastSaveError() const { return lastSaveError_; }
    // Saves that failed since open.
    int failedSaves() const { return failedSaves_; }
    // Called with a message naming the file and the reason each time a save fails.
    std::function<void(const std::string&)> onSaveFailed;
    bool hasUnsavedChanges() const { return cleared_ || !dirtyList_.empty() || !deleted_.empty(); }

    // Every stored value, sorted by key.
    std::vector<PrefEntry> entries() const;

private:
    enum class ReadResult { Ok, Busy, Unreadable };
    ReadResult openDatabase(const std::filesystem::path& file, bool readOnly, std::string& error);
    ReadResult readAll(std::string& error);
    bool failSave(const std::string& error);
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
    std::filesystem::path damagedCopy_;
    std::vector<std::string> damagedKeys_;
    std::string lastSaveError_;
    int failedSaves_ = 0;
    int busyTimeoutMs_ = 5000;
    bool busy_ = false;
    bool readOnly_ = false;
    bool saveRequested_ = false;
    std::unordered_map<std::string, Slot> values_;
    std::vector<Slot*> dirtyList_; // changed since the last save (node addresses are stable)
    std::set<std::string> deleted_;
    bool cleared_ = false;
    Prefs* previous_ = nullptr;
};

} // namespace engine
