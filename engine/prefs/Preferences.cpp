/*
 * Keeps typed values as rows of one SQLite table, reached through statements prepared once in the
 * constructor. The setters pack a value into a Stored and pass it to Write; the getters go through
 * Read, which checks the row and falls back to the caller's default. Transaction objects group the
 * writes by sharing two fields of the store: a depth that tells the outermost one from those
 * inside it, and a failure flag that any failed write or abandoned Transaction raises. The
 * outermost Commit looks at that flag to choose between commit and rollback.
 */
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
constexpr std::string_view SCHEMA =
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

// One value on its way to or from a row. Only the member that belongs to type has a meaning; the
// others keep their defaults.
struct Preferences::Stored {
    Type type = Type::Int;
    int64_t i = 0;
    double d = 0.0;
    std::string s;
};

// Members are built in the order the header declares them, so _db must stay declared before the
// statements: they are prepared on it, and are destroyed before it.
Preferences::Preferences(const std::string& dataFolder, SaveDurability durability)
    : _db(std::make_unique<SqliteDatabase>(dataFolder, FILE_NAME, SCHEMA, "preferences", durability)),
      _upsert(std::make_unique<SqliteStatement>(
          *_db,
          "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
          " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value")),
      _select(std::make_unique<SqliteStatement>(*_db, "SELECT type, value FROM preferences WHERE key = ?1")),
      _delete(std::make_unique<SqliteStatement>(*_db, "DELETE FROM preferences WHERE key = ?1")),
      _deleteAll(std::make_unique<SqliteStatement>(*_db, "DELETE FROM preferences")) {}

// Defined here because the header only forward-declares the database and statement classes, and
// unique_ptr needs the complete types to delete them.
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

// The single path for storing a value, so that a failure inside a Transaction is noted in one
// place. Even if the caller ignores the result, the outermost Commit then refuses to save the
// rest.
bool Preferences::Write(std::string_view key, const Stored& stored) {
    SqliteStatement::Use use(*_upsert);
    _upsert->BindText(1, key);
    _upsert->BindInt(2, static_cast<int64_t>(stored.type));
    switch (stored.type) {
        case Type::Int:
            _upsert->BindInt(3, stored.i);
            break;
        // SQLite stores a NaN as NULL; Read() turns a NULL float back into NaN.
        case Type::Float:
            _upsert->BindDouble(3, stored.d);
            break;
        case Type::String:
            _upsert->BindText(3, stored.s);
            break;
    }
    const bool ok = _upsert->Run("Saving preference", key);
    if (!ok && _transactionDepth > 0) _transactionFailed = true;
    return ok;
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
    return Write(key, Stored{Type::Int, value, 0.0, {}});
}

bool Preferences::SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    // A Transaction joins one that is open, and rolls back on every way out but a good commit.
    Transaction together(*this, "Saving preferences together");
    // Returning early destroys the uncommitted Transaction, which rolls back the values already
    // written, or marks the outer one as failed when nested.
    for (const auto& [key, value] : values)
        if (!Write(key, Stored{Type::Int, value, 0.0, {}})) return false;
    return together.Commit();
}

bool Preferences::SetFloat(std::string_view key, float value) {
    // A float widens to double without loss, so GetFloat's narrowing gives back the same number.
    return Write(key, Stored{Type::Float, 0, static_cast<double>(value), {}});
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return Write(key, Stored{Type::String, 0, 0.0, std::string(value)});
}

// Checks the row against the type it was saved as before comparing with the type asked for. A
// damaged row is therefore logged whichever getter meets it, while a sound row of another type
// gives false without a message.
bool Preferences::Read(std::string_view key, Type type, Stored& out) const {
    SqliteStatement::Use use(*_select);
    _select->BindText(1, key);
    if (!_select->Next("Reading preference", key)) return false;

    const int64_t savedType = _select->ColumnInt(0);
    const int storage = _select->ColumnType(1);
    bool valid = false;
    switch (savedType) {
        case static_cast<int64_t>(Type::Int): {
            const int64_t v = _select->ColumnInt(1);
            // SQLite integers have 64 bits, so the range is checked before GetInt narrows the
            // value: a stored 3000000000 counts as damaged and does not wrap to a negative number.
            valid = storage == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max();
            out.i = v;
            break;
        }
        case static_cast<int64_t>(Type::Float):
            // Integer storage is accepted because the column converts nothing: a value edited by
            // hand to 2 is stored as an integer and reads as 2.0.
            valid = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL;
            out.d =
                storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : _select->ColumnDouble(1);
            break;
        case static_cast<int64_t>(Type::String):
            valid = storage == SQLITE_TEXT;
            if (valid) out.s = _select->ColumnText(1);
            break;
        default:
            break;
    }
    if (!valid) {
        Log::Error(
            fmt::format("Saved preference '{}' in {} is damaged (type {}, value stored as {}); using the "
                        "default. Setting the key again repairs it.",
                        key, _db->Path(), savedType, StorageName(storage)));
        return false;
    }
    out.type = static_cast<Type>(savedType);
    // On a mismatch out has already been filled, so callers must go by the result, as the getters
    // do.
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
    // Uses a statement of its own, since _select looks up one key at a time.
    SqliteStatement list(*_db, "SELECT key, type FROM preferences ORDER BY key");
    SqliteStatement::Use use(list);
    while (list.Next("Listing preferences")) {
        const int64_t type = list.ColumnInt(1);
        // Mapped case by case because the numbers differ: Type::Int is 1 in the file, while
        // ValueType::Int is 0. Rows with an unknown type are left out. The value itself is not
        // checked, so a listed key can still read as the default.
        if (type == static_cast<int64_t>(Type::Int))
            keys.emplace_back(list.ColumnText(0), ValueType::Int);
        else if (type == static_cast<int64_t>(Type::Float))
            keys.emplace_back(list.ColumnText(0), ValueType::Float);
        else if (type == static_cast<int64_t>(Type::String))
            keys.emplace_back(list.ColumnText(0), ValueType::String);
    }
    return keys;
}

// Tests only that the row exists; a damaged row counts as present although the getters return the
// default for it.
bool Preferences::HasKey(std::string_view key) const {
    SqliteStatement::Use use(*_select);
    _select->BindText(1, key);
    return _select->Next("Reading preference", key);
}

bool Preferences::DeleteKey(std::string_view key) {
    SqliteStatement::Use use(*_delete);
    _delete->BindText(1, key);
    const bool ok = _delete->Run("Deleting preference", key);
    // Like a failed write, a failed delete spoils the open group, so that the outermost Commit
    // rolls back.
    if (!ok && _transactionDepth > 0) _transactionFailed = true;
    return ok;
}

bool Preferences::DeleteAll() {
    // One statement in autocommit mode is one transaction: all rows go, or none.
    SqliteStatement::Use use(*_deleteAll);
    const bool ok = _deleteAll->Run("Deleting all preferences");
    if (!ok && _transactionDepth > 0) _transactionFailed = true;
    return ok;
}

Preferences::Transaction::Transaction(Preferences& prefs, std::string_view what)
    : _prefs(prefs), _what(what) {
    // The depth before the increment decides the role: 0 makes this the outermost, which clears
    // the flag left by an earlier group and begins; a nested one just counts, and its _began stays
    // false.
    if (_prefs._transactionDepth++ == 0) {
        _prefs._transactionFailed = false;
        _began = _prefs._db->Begin(_what);
        // Without an open transaction the writes still go one by one (each durable on its own);
        // Commit() then reports the failure to begin.
        if (!_began) _prefs._transactionFailed = true;
    }
}

// An abandoned inner Transaction cannot roll back its own part, so it raises the flag for the
// outermost. With two open, the inner one sees depth 2, marks the failure and leaves depth 1; the
// outer Commit then rolls everything back.
Preferences::Transaction::~Transaction() {
    if (!_done) {
        _prefs._transactionFailed = true;
        // Tested before the decrement below, while 1 still means the outermost. This relies on
        // Transactions ending in the reverse order of their creation, as scoped locals do.
        if (_prefs._transactionDepth == 1 && _began) _prefs._db->Rollback();
    }
    --_prefs._transactionDepth;
}

bool Preferences::Transaction::Commit() {
    if (_done) return !_prefs._transactionFailed;
    _done = true;
    // An inner commit writes nothing to disk; true means only that no step has failed so far, and
    // the outermost can still roll back.
    if (_prefs._transactionDepth > 1) return !_prefs._transactionFailed;
    // Begin failed, so there is nothing to commit or roll back; the writes already went out one by
    // one.
    if (!_began) return false;
    if (_prefs._transactionFailed) {
        Log::Error(fmt::format("{}: an inner step failed; nothing of it was saved", _what));
        _prefs._db->Rollback();
        return false;
    }
    return _prefs._db->Commit(_what);
}

bool Preferences::IsPersistent() const {
    return _db->IsPersistent();
}

const std::string& Preferences::Path() const {
    return _db->Path();
}

}  // namespace engine
