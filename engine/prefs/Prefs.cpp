#include "engine/prefs/Prefs.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
Prefs* g_current = nullptr;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

std::string timestamp() {
    LocalDateTime t = Clock::localTime(Clock::nowUnix());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}
} // namespace

Prefs::Prefs() : previous_(g_current) {
    g_current = this;
}

Prefs::~Prefs() {
    closeDatabase();
    if (g_current == this) g_current = previous_;
}

Prefs& Prefs::current() {
    if (!g_current) {
        static Prefs memoryOnly; // before start-up opened a file: a store in memory
        return memoryOnly;
    }
    return *g_current;
}

void Prefs::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::openDatabase(const std::filesystem::path& file, std::string& error) {
    closeDatabase();
    int rc =
        sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!exec(db_, "PRAGMA journal_mode=DELETE", error)) return false;
    if (!exec(db_, "PRAGMA cache_size=-16384", error)) return false;
    if (!exec(db_, kSchema, error)) return false;
    return readAll(error);
}

bool Prefs::readAll(std::string& error) {
    values_.clear();
    dirtyList_.clear();
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        if (sqlite3_step(check.stmt) != SQLITE_ROW) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!res || std::string(res) != "ok") {
            error = std::string("integrity check failed: ") + (res ? res : "?");
            return false;
        }
    }
    Statement q(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs");
    if (!q) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        PrefEntry e;
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!k) continue;
        e.key = k;
        int kind = sqlite3_column_int(q.stmt, 1);
        if (kind < 0 || kind > 2) {
            error = "value of key '" + e.key + "' has an unknown kind " + std::to_string(kind);
            return false;
        }
        e.kind = static_cast<PrefKind>(kind);
        e.i = static_cast<std::int32_t>(sqlite3_column_int64(q.stmt, 2));
        e.f = static_cast<float>(sqlite3_column_double(q.stmt, 3));
        auto* s = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 4));
        e.s = s ? s : "";
        std::string key = e.key;
        values_[key] = Slot{std::move(e), false};
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool Prefs::open(const std::filesystem::path& file) {
    file_ = file;
    movedAside_.clear();
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = false;
    std::string error;
    if (openDatabase(file, error)) return true;
    closeDatabase();
    values_.clear();
    dirtyList_.clear();

    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (exists) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + timestamp();
        for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
            aside = file;
            aside += ".corrupt-" + timestamp() + "-" + std::to_string(n);
        }
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::error("preference store " + file.string() + " cannot be read (" + error +
                       ") and cannot be moved aside (" + ec.message() + "); keeping preferences in memory");
            return false;
        }
        movedAside_ = aside;
        // A journal left beside the damaged file belongs to it.
        std::filesystem::path journal = file;
        journal += "-journal";
        if (std::filesystem::exists(journal, ec)) {
            std::filesystem::path j2 = aside;
            j2 += "-journal";
            std::filesystem::rename(journal, j2, ec);
        }
        Log::error("preference store " + file.string() + " could not be read (" + error + "); moved it to " +
                   aside.string() + " and started a fresh store");
        std::string error2;
        if (openDatabase(file, error2)) return true;
        error = error2;
        closeDatabase();
    }
    Log::error("preference store " + file.string() + " cannot be opened (" + error +
               "); keeping preferences in memory");
    return false;
}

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
    if (!slot.dirty) {
        slot.dirty = true;
        dirtyList_.push_back(&slot);
    }
}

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
    if (it->second.dirty) std::erase(dirtyList_, &it->second);
    values_.erase(it);
    deleted_.insert(key);
}
void Prefs::deleteAll() {
    values_.clear();
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = true;
}

bool Prefs::save() {
    if (!db_) {
        if (!hasUnsavedChanges()) return true;
        Log::error("preference store is not open; changes are kept in memory only" +
                   (file_.empty() ? std::string() : " (" + file_.string() + ")"));
        return false;
    }
    if (!hasUnsavedChanges()) return true;
    std::string error;
    if (!exec(db_, "BEGIN IMMEDIATE", error)) {
        Log::error("preference store " + file_.string() + " could not be saved: " + error);
        return false;
    }
    bool ok = true;
    if (cleared_) ok = exec(db_, "DELETE FROM prefs", error);
    if (ok && !deleted_.empty()) {
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        for (const auto& k : deleted_) {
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
            sqlite3_reset(put.stmt);
        }
    }
    if (ok && !exec(db_, "COMMIT", error)) ok = false;
    if (!ok) {
        std::string ignored;
        exec(db_, "ROLLBACK", ignored);
        Log::error("preference store " + file_.string() + " could not be saved: " + error);
        return false;
    }
    for (Slot* slot : dirtyList_)
        slot->dirty = false;
    dirtyList_.clear();
    deleted_.clear();
    cleared_ = false;
    return true;
}

std::vector<PrefEntry> Prefs::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (auto& [k, slot] : values_)
        out.push_back(slot.entry);
    std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

} // namespace engine
