#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

namespace engine {

namespace {

// WITHOUT ROWID: the key is the only lookup path, so the table is the key's b-tree.
// `value` has no declared type, so each value keeps the storage class it was bound with.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value) WITHOUT ROWID;";

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

}  // namespace

struct Preferences::Stored {
    Type type = Type::Int;
    int64_t i = 0;
    double d = 0.0;
    std::string s;
};

Preferences::Preferences(const std::string& dataFolder, SaveDurability durability)
    : db_(std::make_unique<SqliteDatabase>(dataFolder, kFileName, kSchema, "preferences", durability)),
      upsert_(std::make_unique<SqliteStatement>(
          *db_,
          "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
          " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value")),
      select_(std::make_unique<SqliteStatement>(*db_, "SELECT type, value FROM preferences WHERE key = ?1")),
      delete_(std::make_unique<SqliteStatement>(*db_, "DELETE FROM preferences WHERE key = ?1")),
      deleteAll_(std::make_unique<SqliteStatement>(*db_, "DELETE FROM preferences")) {}

Preferences::~Preferences() = default;

std::string Preferences::DefaultDataFolder() {
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / "nestwork").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "nestwork").string();
    return "nestwork-data";
}

bool Preferences::Write(std::string_view key, const Stored& stored) {
    SqliteStatement::Use use(*upsert_);
    upsert_->BindText(1, key);
    upsert_->BindInt(2, static_cast<int64_t>(stored.type));
    switch (stored.type) {
        case Type::Int:
            upsert_->BindInt(3, stored.i);
            break;
        // SQLite stores a NaN as NULL; Read() turns a NULL float back into NaN.
        case Type::Float:
            upsert_->BindDouble(3, stored.d);
            break;
        case Type::String:
            upsert_->BindText(3, stored.s);
            break;
    }
    const bool ok = upsert_->Run("Saving preference", key);
    if (!ok && transactionDepth_ > 0) transactionFailed_ = true;
    return ok;
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
    return Write(key, Stored{Type::Int, value, 0.0, {}});
}

bool Preferences::SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    // A Transaction joins one that is open, and rolls back on every way out but a good commit.
    Transaction together(*this, "Saving preferences together");
    for (const auto& [key, value] : values)
        if (!Write(key, Stored{Type::Int, value, 0.0, {}})) return false;
    return together.Commit();
}

bool Preferences::SetFloat(std::string_view key, float value) {
    return Write(key, Stored{Type::Float, 0, static_cast<double>(value), {}});
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return Write(key, Stored{Type::String, 0, 0.0, std::string(value)});
}

bool Preferences::Read(std::string_view key, Type type, Stored& out) const {
    SqliteStatement::Use use(*select_);
    select_->BindText(1, key);
    if (!select_->Next("Reading preference", key)) return false;

    const int64_t savedType = select_->ColumnInt(0);
    const int storage = select_->ColumnType(1);
    bool valid = false;
    switch (savedType) {
        case static_cast<int64_t>(Type::Int): {
            const int64_t v = select_->ColumnInt(1);
            valid = storage == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max();
            out.i = v;
            break;
        }
        case static_cast<int64_t>(Type::Float):
            valid = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL;
            out.d =
                storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : select_->ColumnDouble(1);
            break;
        case static_cast<int64_t>(Type::String):
            valid = storage == SQLITE_TEXT;
            if (valid) out.s = select_->ColumnText(1);
            break;
        default:
            break;
    }
    if (!valid) {
        Log::Error(
            fmt::format("Saved preference '{}' in {} is damaged (type {}, value stored as {}); using the "
                        "default. Setting the key again repairs it.",
                        key, db_->Path(), savedType, StorageName(storage)));
        return false;
    }
    out.type = static_cast<Type>(savedType);
    return out.type == type;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    Stored stored;
    return Read(key, Type::Int, stored) ? static_cast<int32_t>(stored.i) : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    Stored stored;
    return Read(key, Type::Float, stored) ? static_cast<float>(stored.d) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    Stored stored;
    return Read(key, Type::String, stored) ? std::move(stored.s) : std::string(defaultValue);
}

std::vector<std::pair<std::string, Preferences::ValueType>> Preferences::Keys() const {
    std::vector<std::pair<std::string, ValueType>> keys;
    SqliteStatement list(*db_, "SELECT key, type FROM preferences ORDER BY key");
    SqliteStatement::Use use(list);
    while (list.Next("Listing preferences")) {
        const int64_t type = list.ColumnInt(1);
        if (type == static_cast<int64_t>(Type::Int))
            keys.emplace_back(list.ColumnText(0), ValueType::Int);
        else if (type == static_cast<int64_t>(Type::Float))
            keys.emplace_back(list.ColumnText(0), ValueType::Float);
        else if (type == static_cast<int64_t>(Type::String))
            keys.emplace_back(list.ColumnText(0), ValueType::String);
    }
    return keys;
}

bool Preferences::HasKey(std::string_view key) const {
    SqliteStatement::Use use(*select_);
    select_->BindText(1, key);
    return select_->Next("Reading preference", key);
}

bool Preferences::DeleteKey(std::string_view key) {
    SqliteStatement::Use use(*delete_);
    delete_->BindText(1, key);
    const bool ok = delete_->Run("Deleting preference", key);
    if (!ok && transactionDepth_ > 0) transactionFailed_ = true;
    return ok;
}

bool Preferences::DeleteAll() {
    // One statement in autocommit mode is one transaction: all rows go, or none.
    SqliteStatement::Use use(*deleteAll_);
    const bool ok = deleteAll_->Run("Deleting all preferences");
    if (!ok && transactionDepth_ > 0) transactionFailed_ = true;
    return ok;
}

Preferences::Transaction::Transaction(Preferences& prefs, std::string_view what)
    : prefs_(prefs), what_(what) {
    if (prefs_.transactionDepth_++ == 0) {
        prefs_.transactionFailed_ = false;
        began_ = prefs_.db_->Begin(what_);
        // Without an open transaction the writes still go one by one (each durable on its own);
        // Commit() then reports the failure to begin.
        if (!began_) prefs_.transactionFailed_ = true;
    }
}

Preferences::Transaction::~Transaction() {
    if (!done_) {
        prefs_.transactionFailed_ = true;
        if (prefs_.transactionDepth_ == 1 && began_) prefs_.db_->Rollback();
    }
    --prefs_.transactionDepth_;
}

bool Preferences::Transaction::Commit() {
    if (done_) return !prefs_.transactionFailed_;
    done_ = true;
    if (prefs_.transactionDepth_ > 1) return !prefs_.transactionFailed_;
    if (!began_) return false;
    if (prefs_.transactionFailed_) {
        Log::Error(fmt::format("{}: an inner step failed; nothing of it was saved", what_));
        prefs_.db_->Rollback();
        return false;
    }
    return prefs_.db_->Commit(what_);
}

bool Preferences::IsPersistent() const {
    return db_->IsPersistent();
}

const std::string& Preferences::Path() const {
    return db_->Path();
}

}  // namespace engine
