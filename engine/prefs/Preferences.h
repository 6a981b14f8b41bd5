#pragma once
// Preferences: the player's saved key-value store (integers, floats, strings).
//
// Backed by SQLite file `prefs.sqlite` in a data folder (see SqliteDatabase for the durability
// guarantees): every Set*/Delete* call has reached the disk when it returns true, so a crash or a
// killed app never loses a write the game was told had succeeded. There is no Save() step.
//
// Each key holds one value of one type. Reading a key with a getter of another type gives the
// caller's default (a float saved under "speed" is not an int), and a Set* of another type
// replaces the value and its type. A saved value that cannot be read back as its own type (a
// damaged or hand-edited file) is logged as an error and reads as the default; the row is left
// alone.
//
// When the file cannot be opened, one warning names the path and the fix and the store runs in
// memory for this run (IsPersistent() is false), so the game goes on with the values it still had.
//
// Main thread only. Each call is one prepared statement with bound parameters; reads cost
// microseconds, durable writes cost an fsync (see bench/bench_prefs.cpp).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/SaveDurability.h"

namespace engine {

class SqliteDatabase;
class SqliteStatement;

class Preferences {
public:
    // Opens (creating) `dataFolder`/prefs.sqlite; the folder is created when missing. Writes are
    // durable unless `durability` says the folder is a scratch one (SaveDurability.h).
    explicit Preferences(const std::string& dataFolder, SaveDurability durability = SaveDurability::Durable);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // $XDG_DATA_HOME/nestwork, or ~/.local/share/nestwork when XDG_DATA_HOME is unset or empty
    // (./nestwork-data when HOME is unset too).
    static std::string DefaultDataFolder();
    // File name of the store inside the data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    // Store `value` under `key` (replacing any value of any type). False, with an error logged,
    // when the write failed; the previous value then stays.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);  // NaN and infinities are kept as such.
    bool SetString(std::string_view key, std::string_view value);
    // Stores several ints in one transaction: when it returns true every value has reached the
    // disk; on failure (false, logged) none was stored and the previous values stay. For values
    // that must never be seen apart after a crash (a stage and the money paid into it). Inside an
    // open Transaction the values join it (and a failure spoils it).
    bool SetInts(std::initializer_list<std::pair<std::string_view, int32_t>> values);

    // The value under `key`, or `defaultValue` when the key is absent or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Every saved key in key order, with the type its value was saved as (for copying the whole
    // store, e.g. into a recording of a run); read each value with the getter of its type.
    enum class ValueType { Int, Float, String };
    std::vector<std::pair<std::string, ValueType>> Keys() const;
    // Removes `key` (no-op when absent). False, logged, when the write failed.
    bool DeleteKey(std::string_view key);
    // Removes every key in one transaction: afterwards all keys are gone or, on failure (false,
    // logged), all are still there.
    bool DeleteAll();

    // Groups writes into one transaction: every Set*/Delete* made while a Transaction is open
    // reaches the disk together with the others at Commit(), or none of them does (a failed
    // commit, or a Transaction that goes out of scope uncommitted, rolls them all back; a killed
    // process leaves the values of before). Transactions nest: only the outermost one commits,
    // and a failure of an inner one rolls the outermost back when it ends. Reads inside see the
    // values written so far. Main thread only; keep one open for the few writes of one step.
    //
    //     engine::Preferences::Transaction purchase(prefs, "Buying item x");
    //     prefs.SetInt("money", 40); prefs.SetString("unlocked", "...");
    //     if (!purchase.Commit()) { /* nothing of it was saved */ }
    class Transaction {
    public:
        // Begins (or joins the open) transaction; `what` names it in messages.
        Transaction(Preferences& prefs, std::string_view what);
        // Rolls back when Commit() was not called (or failed).
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Makes the writes durable (the outermost transaction commits; an inner one only
        // reports whether the transaction is still good). False, logged, when they were not saved.
        bool Commit();

    private:
        Preferences& _prefs;
        std::string _what;
        bool _began = false;  // this one opened the database transaction
        bool _done = false;
    };

    // True when values are saved to the file; false when running in memory after a failed open.
    bool IsPersistent() const;
    // Full path of the store's file.
    const std::string& Path() const;

private:
    // Value types as saved in the file's `type` column; never renumber.
    enum class Type : int64_t { Int = 1, Float = 2, String = 3 };
    struct Stored;
    // Binds the value of `stored` and upserts it under `key`.
    bool Write(std::string_view key, const Stored& stored);
    // The row under `key` when it holds a valid value of `type`; logs a damaged row.
    bool Read(std::string_view key, Type type, Stored& out) const;

    std::unique_ptr<SqliteDatabase> _db;
    std::unique_ptr<SqliteStatement> _upsert;
    std::unique_ptr<SqliteStatement> _select;
    std::unique_ptr<SqliteStatement> _delete;
    std::unique_ptr<SqliteStatement> _deleteAll;
    int _transactionDepth = 0;        // open Transaction objects
    bool _transactionFailed = false;  // an inner one failed or was abandoned: roll back at the end
};

}  // namespace engine
