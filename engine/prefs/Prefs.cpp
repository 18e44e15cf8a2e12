/*
 * Holds preferences in a map in memory and mirrors them to one SQLite table. Opening reads the
 * whole table; after that getters and setters touch the map alone, while dirtyList_, deleted_ and
 * cleared_ record what save must write in a single transaction. A file that cannot be read is
 * moved aside and replaced with a fresh one holding what could be salvaged, whereas a file locked
 * by another program is left alone. Without an open database the values live in memory and saving
 * changes reports failure.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {
Prefs* g_current = nullptr;

// The kind numbers in this table are the PrefKind values, so changing that enum's numbers would
// misread stored files.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";

// Finalizes the statement at the end of its scope, which must come before sqlite3_close, as that
// refuses to close with statements open. A failed prepare leaves stmt null, so the object tests
// false.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

int execRc(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
    }
    return rc;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    return execRc(db, sql, error) == SQLITE_OK;
}

bool isBusy(int rc) {
    // Extended result codes keep the primary code in the low byte: 517 & 0xff is 5, SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::string timestamp() {
    LocalDateTime t = Clock::localTime(Clock::nowUnix());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

// "<file>.<tag>-<timestamp>", numbered when that name is taken.
std::filesystem::path besideName(const std::filesystem::path& file, const std::string& tag) {
    std::error_code ec;
    std::filesystem::path name = file;
    name += "." + tag + "-" + timestamp();
    for (int n = 1; std::filesystem::exists(name, ec); ++n) {
        name = file;
        name += "." + tag + "-" + timestamp() + "-" + std::to_string(n);
    }
    return name;
}

// One row of the prefs table read into an entry; false (with the reason) when the row
// cannot stand for a value of its kind.
bool decodeRow(sqlite3_stmt* q, PrefEntry& e, std::string& why) {
    if (sqlite3_column_type(q, 0) != SQLITE_TEXT) {
        why = "a row without a text key";
        return false;
    }
    // Set before the other checks, so that the caller can name the row even when its value is
    // refused.
    e.key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (sqlite3_column_type(q, 1) != SQLITE_INTEGER) {
        why = "no kind";
        return false;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(q, 1);
    switch (kind) {
    case 0: {
        const sqlite3_int64 v = sqlite3_column_int64(q, 2);
        if (sqlite3_column_type(q, 2) != SQLITE_INTEGER) {
            why = "an integer value that is not an integer";
            return false;
        }
        // Checked before the cast, so 2147483648 is refused instead of turning into another
        // number.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            why = "the integer " + std::to_string(v) + ", outside the 32-bit range";
            return false;
        }
        e.kind = PrefKind::Int;
        e.i = static_cast<std::int32_t>(v);
        return true;
    }
    case 1: {
        const int type = sqlite3_column_type(q, 3);
        const double v = sqlite3_column_double(q, 3);
        if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !std::isfinite(v) ||
            std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            why = "a float value that is not a finite 32-bit float";
            return false;
        }
        e.kind = PrefKind::Float;
        e.f = static_cast<float>(v);
        return true;
    }
    case 2: {
        if (sqlite3_column_type(q, 4) != SQLITE_TEXT) {
            why = "a string value that is not text";
            return false;
        }
        e.kind = PrefKind::String;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 4));
        // Uses the byte count, so text containing zero bytes is read whole.
        e.s.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(q, 4)));
        return true;
    }
    default:
        why = "the unknown kind " + std::to_string(kind);
        return false;
    }
}
} // namespace

// The newest store becomes the current one and remembers its predecessor, which the destructor
// puts back. Closing does not save, so pending changes need a save() first.
Prefs::Prefs() : previous_(g_current) {
    g_current = this;
}

Prefs::~Prefs() {
    closeDatabase();
    if (g_current == this) g_current = previous_;
}

Prefs& Prefs::current() {
    if (!g_current) {
        // Constructing it also sets g_current, so later calls take the return below until another
        // store is made.
        static Prefs memoryOnly; // before start-up opened a file: a store in memory
        return memoryOnly;
    }
    return *g_current;
}

void Prefs::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Prefs::ReadResult Prefs::openDatabase(const std::filesystem::path& file, bool readOnly, std::string& error) {
    closeDatabase();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; the message is read from it
        // before it is closed.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return isBusy(rc) ? ReadResult::Busy : ReadResult::Unreadable;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    if (!readOnly) {
        // DELETE mode keeps a "-journal" file beside the store, the name that open looks for when
        // it moves a damaged file.
        for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA cache_size=-16384", kSchema}) {
            rc = execRc(db_, sql, error);
            if (rc != SQLITE_OK) return isBusy(rc) ? ReadResult::Busy : ReadResult::Unreadable;
        }
    }
    return readAll(error);
}

// Loads the table and tells a lock from damage. Failing the quick check does not stop the reading:
// the rows that can be decoded still land in values_, and the result is Unreadable, so open can
// salvage them.
Prefs::ReadResult Prefs::readAll(std::string& error) {
    values_.clear();
    dirtyList_.clear();
    damagedKeys_.clear();
    bool damagedFile = false;
    {
        Statement check(db_, "PRAGMA quick_check");
        int rc = check ? sqlite3_step(check.stmt) : sqlite3_errcode(db_);
        if (isBusy(rc)) {
            error = sqlite3_errmsg(db_);
            return ReadResult::Busy;
        }
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(db_);
            return ReadResult::Unreadable;
        }
        auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!res || std::string(res) != "ok") {
            error = std::string("SQLite's quick check failed: ") + (res ? res : "?");
            damagedFile = true;
        }
    }
    // Row by row: a row that cannot be read costs that row only.
    Statement q(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs");
    if (!q) {
        int rc = sqlite3_errcode(db_);
        error = sqlite3_errmsg(db_);
        return isBusy(rc) ? ReadResult::Busy : ReadResult::Unreadable;
    }
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        PrefEntry e;
        std::string why;
        if (!decodeRow(q.stmt, e, why)) {
            if (e.key.empty()) {
                Log::warning("preference store " + file_.string() + ": left out " + why);
                // An empty string stands for a row without a usable key; open turns it into a
                // warning.
                damagedKeys_.push_back("");
                continue;
            }
            Log::warning("preference store " + file_.string() + ": the value of '" + e.key +
                         "' cannot be read (" + why + "); it is restored to its first value");
            damagedKeys_.push_back(e.key);
            continue;
        }
        std::string key = e.key;
        values_[key] = Slot{std::move(e), false};
    }
    if (isBusy(rc)) {
        error = sqlite3_errmsg(db_);
        // A partial read must not pass for the full set, so it is dropped; in the Unreadable case
        // below the rows are kept for salvage.
        values_.clear();
        return ReadResult::Busy;
    }
    if (rc != SQLITE_DONE) {
        if (!damagedFile) error = sqlite3_errmsg(db_);
        return ReadResult::Unreadable;
    }
    return damagedFile ? ReadResult::Unreadable : ReadResult::Ok;
}

// Copies the store under a new name and returns that name, or an empty path when copying failed;
// the caller carries on either way.
std::filesystem::path Prefs::keepCopy(const std::string& tag) {
    std::error_code ec;
    std::filesystem::path copy = besideName(file_, tag);
    if (!std::filesystem::copy_file(file_, copy, ec)) {
        Log::error("preference store " + file_.string() + ": no copy could be kept as " + copy.string() +
                   " (" + ec.message() + ")");
        return {};
    }
    return copy;
}

// Opens without creating, repairing or moving anything. On failure the store is left closed and
// empty, with the reason in error.
bool Prefs::openReadOnly(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    movedAside_.clear();
    damagedCopy_.clear();
    deleted_.clear();
    cleared_ = false;
    busy_ = false;
    readOnly_ = true;
    ReadResult r = openDatabase(file, true, error);
    busy_ = r == ReadResult::Busy;
    if (r != ReadResult::Ok) {
        if (busy_) error = "it is locked by another program (" + error + ")";
        closeDatabase();
        values_.clear();
        return false;
    }
    return true;
}

// Returns true when the file is in use as the store, possibly a fresh one. On false db_ is null
// and preferences work from memory alone.
bool Prefs::open(const std::filesystem::path& file) {
    file_ = file;
    movedAside_.clear();
    damagedCopy_.clear();
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = false;
    busy_ = false;
    readOnly_ = false;
    failedSaves_ = 0;
    lastSaveError_.clear();
    std::string error;
    ReadResult r = openDatabase(file, false, error);
    if (r == ReadResult::Ok) {
        if (!damagedKeys_.empty()) {
            // The rows that cannot be read go at the next save: keep the file as it was first.
            damagedCopy_ = keepCopy("damaged");
            // Queued as deletions, so the next save removes the bad rows; setting such a key first
            // takes it off the list in slotFor, and the save then overwrites the row.
            for (const auto& key : damagedKeys_)
                if (!key.empty()) deleted_.insert(key);
            if (std::find(damagedKeys_.begin(), damagedKeys_.end(), "") != damagedKeys_.end())
                Log::warning("preference store " + file.string() +
                             ": rows without a key stay in the file; the copy is " + damagedCopy_.string());
            std::erase(damagedKeys_, std::string());
        }
        return true;
    }
    // A lock says nothing about damage, so the file must not be moved aside as below.
    if (r == ReadResult::Busy) {
        busy_ = true;
        closeDatabase();
        values_.clear();
        damagedKeys_.clear();
        Log::error("preference store " + file.string() + " is locked by another program (waited " +
                   std::to_string(busyTimeoutMs_) + " ms: " + error + "); it is left as it is");
        return false;
    }
    closeDatabase();
    // What could still be read before the damage is carried over into the fresh store.
    std::unordered_map<std::string, Slot> salvaged = std::move(values_);
    values_.clear();
    dirtyList_.clear();
    damagedKeys_.clear();

    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (exists) {
        std::filesystem::path aside = besideName(file, "corrupt");
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::error("preference store " + file.string() + " cannot be read (" + error +
                       ") and cannot be moved aside (" + ec.message() + "); keeping preferences in memory");
            // The damaged file stays in place and closed; the salvaged values serve for this run.
            values_ = std::move(salvaged);
            return false;
        }
        movedAside_ = aside;
        // A journal left beside the damaged file belongs to it.
        std::filesystem::path journal = file;
        journal += "-journal";
        // Left under its old name, SQLite could take it for the new store's journal and roll its
        // pages into that file.
        if (std::filesystem::exists(journal, ec)) {
            std::filesystem::path j2 = aside;
            j2 += "-journal";
            std::filesystem::rename(journal, j2, ec);
        }
        Log::error("preference store " + file.string() + " could not be read (" + error + "); moved it to " +
                   aside.string() + " and started a fresh store" +
                   (salvaged.empty()
                        ? std::string()
                        : " with the " + std::to_string(salvaged.size()) + " values still readable"));
        std::string error2;
        if (openDatabase(file, false, error2) == ReadResult::Ok) {
            for (auto& [key, slot] : salvaged) {
                // Goes through markDirty because the fresh table is empty and these values still
                // have to be written.
                Slot& fresh = values_[key];
                fresh.entry = std::move(slot.entry);
                markDirty(fresh);
            }
            // Written at once; if this fails, failSave reports it, yet the store stays open and
            // the values stay dirty for the next save.
            if (!salvaged.empty()) save();
            return true;
        }
        error = error2;
        closeDatabase();
        values_.clear();
    }
    Log::error("preference store " + file.string() + " cannot be opened (" + error +
               "); keeping preferences in memory");
    return false;
}

// Finds or creates the slot that a setter is about to fill. A new key leaves deleted_, since the
// later upsert replaces any old row and a deletion is no longer needed.
Prefs::Slot& Prefs::slotFor(const std::string& key, PrefKind kind) {
    auto [it, inserted] = values_.try_emplace(key);
    Slot& slot = it->second;
    if (inserted) {
        slot.entry.key = key;
        if (!deleted_.empty()) deleted_.erase(key);
    }
    if (slot.entry.kind != kind) {
        // A key holds one kind at a time: the other kinds' values are dropped.
        slot.entry.kind = kind;
        slot.entry.i = 0;
        slot.entry.f = 0.f;
        slot.entry.s.clear();
    }
    return slot;
}

void Prefs::markDirty(Slot& slot) {
    // The flag keeps a slot from being listed twice. The list holds pointers into values_, so a
    // slot must leave it before it is erased.
    if (!slot.dirty) {
        slot.dirty = true;
        dirtyList_.push_back(&slot);
    }
}

// Gives the default for a missing key and also for a key of another kind; nothing is converted, so
// an int 3 read through getFloat yields def.
std::int32_t Prefs::getInt(const std::string& key, std::int32_t def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.entry.kind == PrefKind::Int ? it->second.entry.i : def;
}
float Prefs::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.entry.kind == PrefKind::Float ? it->second.entry.f : def;
}
std::string Prefs::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.entry.kind == PrefKind::String ? it->second.entry.s : def;
}
void Prefs::setInt(const std::string& key, std::int32_t value) {
    Slot& slot = slotFor(key, PrefKind::Int);
    slot.entry.i = value;
    markDirty(slot);
}
void Prefs::setFloat(const std::string& key, float value) {
    Slot& slot = slotFor(key, PrefKind::Float);
    slot.entry.f = value;
    markDirty(slot);
}
void Prefs::setString(const std::string& key, std::string value) {
    Slot& slot = slotFor(key, PrefKind::String);
    slot.entry.s = std::move(value);
    markDirty(slot);
}
bool Prefs::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void Prefs::deleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must precede the erase, which would leave a dangling pointer in dirtyList_.
    if (it->second.dirty) std::erase(dirtyList_, &it->second);
    values_.erase(it);
    deleted_.insert(key);
}
// cleared_ covers the whole table, so single deletions are dropped. Values set afterwards are
// inserted by save after its DELETE.
void Prefs::deleteAll() {
    values_.clear();
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = true;
}

// Records and reports a failed save. The change lists are untouched, so a later save tries the
// same changes again.
bool Prefs::failSave(const std::string& error) {
    ++failedSaves_;
    lastSaveError_ = error;
    const std::string message = "preference store " +
                                (file_.empty() ? std::string("(in memory)") : file_.string()) +
                                " could not be saved: " + error;
    Log::error(message);
    if (onSaveFailed) onSaveFailed(message);
    return false;
}

bool Prefs::saveIfRequested() {
    if (!saveRequested_) return true;
    saveRequested_ = false;
    return save();
}

// Writes the pending changes in one transaction, in a fixed order: full clear, single deletions,
// then upserts, so a key set after deleteAll survives. Either the whole set is committed or the
// file keeps its former content.
bool Prefs::save() {
    saveRequested_ = false;
    if (!hasUnsavedChanges()) return true;
    if (readOnly_) return failSave("it was opened for reading only");
    if (!db_) {
        return failSave(busy_ ? "it is locked by another program; changes are kept in memory only"
                              : "it is not open; changes are kept in memory only");
    }
    std::string error;
    // IMMEDIATE takes the write lock up front, so a conflict shows here before any change is made.
    if (!exec(db_, "BEGIN IMMEDIATE", error)) return failSave(error);
    bool ok = true;
    if (cleared_) ok = exec(db_, "DELETE FROM prefs", error);
    if (ok && !deleted_.empty()) {
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        for (const auto& k : deleted_) {
            // SQLITE_STATIC means the text is not copied; the strings in deleted_ stay put until
            // the step is done.
            sqlite3_bind_text(del.stmt, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
            if (sqlite3_step(del.stmt) != SQLITE_DONE) {
                ok = false;
                error = sqlite3_errmsg(db_);
                break;
            }
            sqlite3_reset(del.stmt);
        }
    }
    if (ok && !dirtyList_.empty()) {
        Statement put(db_,
                      "INSERT INTO prefs (key, kind, ivalue, fvalue, svalue) VALUES (?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
                      "fvalue = excluded.fvalue, svalue = excluded.svalue");
        if (!put) {
            ok = false;
            error = sqlite3_errmsg(db_);
        }
        // In key order, so that the table's B-tree is filled front to back.
        std::sort(dirtyList_.begin(), dirtyList_.end(),
                  [](const Slot* a, const Slot* b) { return a->entry.key < b->entry.key; });
        for (const Slot* changed : dirtyList_) {
            if (!ok) break;
            const PrefEntry& e = changed->entry;
            sqlite3_bind_text(put.stmt, 1, e.key.c_str(), static_cast<int>(e.key.size()), SQLITE_STATIC);
            sqlite3_bind_int(put.stmt, 2, static_cast<int>(e.kind));
            // The columns of the other kinds are set to null, so a key that changed kind keeps no
            // old value in its row.
            if (e.kind == PrefKind::Int)
                sqlite3_bind_int64(put.stmt, 3, e.i);
            else
                sqlite3_bind_null(put.stmt, 3);
            if (e.kind == PrefKind::Float)
                sqlite3_bind_double(put.stmt, 4, static_cast<double>(e.f));
            else
                sqlite3_bind_null(put.stmt, 4);
            if (e.kind == PrefKind::String)
                sqlite3_bind_text(put.stmt, 5, e.s.c_str(), static_cast<int>(e.s.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(put.stmt, 5);
            if (sqlite3_step(put.stmt) != SQLITE_DONE) {
                ok = false;
                error = sqlite3_errmsg(db_);
            }
            // A statement must be reset before it can be bound and run for the next slot.
            sqlite3_reset(put.stmt);
        }
    }
    if (ok && !exec(db_, "COMMIT", error)) ok = false;
    if (!ok) {
        std::string ignored;
        exec(db_, "ROLLBACK", ignored);
        return failSave(error);
    }
    // The marks are dropped only once the commit has succeeded.
    lastSaveError_.clear();
    for (Slot* slot : dirtyList_)
        slot->dirty = false;
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = false;
    return true;
}

// Includes values not yet saved, and sorts the copies by key so that the result does not depend on
// the map's order.
std::vector<PrefEntry> Prefs::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (auto& [k, slot] : values_)
        out.push_back(slot.entry);
    std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

} // namespace engine
