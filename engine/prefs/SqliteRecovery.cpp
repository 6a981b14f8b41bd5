#include "engine/prefs/SqliteRecovery.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/FileBytes.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char MAGIC[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Probes past a damaged stretch of an integer-keyed table before giving the rest of it up.
constexpr int MAX_PROBES = 4096;

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void WriteBigEndian32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

bool ReadAll(const fs::path& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAt(const fs::path& file, size_t offset, const unsigned char* data, size_t size) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!io) return false;
    io.seekp(static_cast<std::streamoff>(offset));
    io.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    io.flush();
    return static_cast<bool>(io);
}

// The page size a header names, or 0 when the field is not a valid one.
uint32_t HeaderPageSize(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 100) return 0;
    const uint32_t raw = (uint32_t(bytes[16]) << 8) | bytes[17];
    const uint32_t size = raw == 1 ? 65536u : raw;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return 0;
    return size;
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A database file at `path` made with `schemaSql` and nothing else, in `pageSize` pages.
bool MakeFresh(const std::string& path, std::string_view schemaSql, uint32_t pageSize) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              Exec(db, fmt::format("PRAGMA page_size={}", pageSize)) && Exec(db, std::string(schemaSql));
    sqlite3_close_v2(db);
    return ok;
}

// A private copy of the damaged file (and its log) that SQLite can open: the header's fixed
// fields put back when they were overwritten.
class DamagedCopy {
public:
    DamagedCopy(const std::string& file, std::string& error) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "nestwork_db_salvage_XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder to read the damaged file in";
            return;
        }
        _folder = pattern;
        _copy = (fs::path(_folder) / "damaged.sqlite").string();
        fs::copy_file(file, _copy, ec);
        if (!ec && IsRegularFile(file + "-wal")) fs::copy_file(file + "-wal", _copy + "-wal", ec);
        if (ec) {
            error = fmt::format("cannot copy it to read it ({})", ec.message());
            return;
        }
        std::vector<unsigned char> bytes;
        if (!ReadAll(_copy, bytes) || bytes.size() < 100) {
            error = "too short to hold anything";
            return;
        }
        _pageSize = HeaderPageSize(bytes);
        unsigned char header[24];
        std::memcpy(header, bytes.data(), sizeof header);
        std::memcpy(header, MAGIC, sizeof MAGIC);
        if (_pageSize == 0) {
            _pageSize = 4096;  // what every file of ours is made with
            header[16] = 0x10;
            header[17] = 0x00;
        }
        const unsigned char version = IsRegularFile(_copy + "-wal") ? 2 : 1;
        if (header[18] < 1 || header[18] > 2) header[18] = version;
        if (header[19] < 1 || header[19] > 2) header[19] = version;
        header[21] = 64;
        header[22] = 32;
        header[23] = 32;
        if (std::memcmp(header, bytes.data(), sizeof header) != 0 && !WriteAt(_copy, 0, header, sizeof header)) {
            error = "cannot mend its header";
            return;
        }
        _pages = static_cast<uint32_t>(bytes.size() / _pageSize);
        Open();
    }
    ~DamagedCopy() {
        sqlite3_close_v2(_db);
        std::error_code ec;
        if (!_folder.empty()) fs::remove_all(_folder, ec);
    }
    sqlite3* Handle() const { return _db; }

    // Puts the first page of a fresh file of `schemaSql` in place of the copy's own (whose table
    // list cannot be read): every file of ours starts as exactly that file, so its tables' roots
    // are where that page says. True when the copy was reopened so.
    bool RebuildFirstPage(std::string_view schemaSql) {
        const std::string fresh = (fs::path(_folder) / "fresh.sqlite").string();
        std::vector<unsigned char> page;
        if (!MakeFresh(fresh, schemaSql, _pageSize) || !ReadAll(fresh, page) || page.size() < _pageSize)
            return false;
        page.resize(_pageSize);
        WriteBigEndian32(&page[28], _pages);                       // the file's own page count...
        std::memcpy(&page[92], &page[24], 4);                      // ...trusted (valid-for = change counter)
        std::memset(&page[32], 0, 8);                              // no free-page list
        page[18] = page[19] = IsRegularFile(_copy + "-wal") ? 2 : 1;
        sqlite3_close_v2(_db);
        _db = nullptr;
        if (!WriteAt(_copy, 0, page.data(), page.size())) return false;
        Open();
        return _db != nullptr;
    }

private:
    void Open() {
        if (sqlite3_open_v2(_copy.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(_db);
            _db = nullptr;
            return;
        }
        sqlite3_extended_result_codes(_db, 1);
    }

    std::string _folder;
    std::string _copy;
    uint32_t _pageSize = 4096;
    uint32_t _pages = 0;
    sqlite3* _db = nullptr;
};

// One table's rows, copied from the damaged copy into the salvage file.
class TableSalvage {
public:
    TableSalvage(sqlite3* from, sqlite3* to, const std::string& table, const std::string& createSql)
        : _from(from), _table(table) {
        std::string upper = createSql;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        const bool withoutRowid = upper.find("WITHOUT ROWID") != std::string::npos;
        sqlite3_stmt* info = nullptr;
        std::vector<std::string> keyColumns;
        int aliasCandidate = -1;
        if (sqlite3_prepare_v2(to, ("PRAGMA table_info(" + Quoted(table) + ")").c_str(), -1, &info, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(info) == SQLITE_ROW) {
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
                _columns.push_back(name);
                std::string type = sqlite3_column_text(info, 2) ? reinterpret_cast<const char*>(sqlite3_column_text(info, 2)) : "";
                std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
                // What an unreadable value of a NOT NULL column without a default becomes.
                _standIns.push_back(sqlite3_column_int(info, 3)
                                         ? (type.find("TEXT") != std::string::npos ? "''" : "0")
                                         : "NULL");
                if (sqlite3_column_int(info, 5) > 0 && type == "INTEGER") aliasCandidate = static_cast<int>(_columns.size()) - 1;
                if (sqlite3_column_int(info, 5) > 0) keyColumns.push_back(name);
            }
        }
        sqlite3_finalize(info);
        if (withoutRowid && keyColumns.size() == 1) {
            _key = Quoted(keyColumns[0]);
        } else if (!withoutRowid) {
            _key = "rowid";
            _integerKey = true;
            if (keyColumns.size() == 1) _alias = aliasCandidate;  // INTEGER PRIMARY KEY: the rowid itself
        }  // else: a composite key, read in one walk
        std::string names, marks;
        for (size_t i = 0; i < _columns.size(); ++i) {
            names += (i ? ", " : "") + Quoted(_columns[i]);
            marks += fmt::format("{}?{}", i ? ", " : "", i + 1);
        }
        _columnsSql = names;
        sqlite3_prepare_v2(to, fmt::format("INSERT OR IGNORE INTO {} ({}) VALUES ({})", Quoted(table), names, marks).c_str(),
                           -1, &_insert, nullptr);
    }
    ~TableSalvage() { sqlite3_finalize(_insert); }

    // False when not a row of the table can be read.
    bool Run(size_t& rowsKept) {
        if (!_insert || _columns.empty()) return false;
        if (_key.empty()) {
            Walk(Direction::Up, nullptr, nullptr, rowsKept);
            return _readable;
        }
        // Integer keys of a table of modest size: each key looked up on its own first (a lookup
        // follows the tree's ordering, so it is trusted over a walk when they differ, and a
        // damaged page may still lead a lookup to some of its rows), a row that cannot be read
        // whole read column by column.
        if (_integerKey) {
            // An AUTOINCREMENT counter (kept on a page of its own) bounds the keys that can exist:
            // then the lookups are the whole salvage, and a damaged page read as rows of
            // nonsense keys adds nothing. Without one, the smallest and largest keys bound them.
            int64_t first = 1, last = _sequenceEnd;
            if (_sequenceEnd <= 0) {
                if (const std::optional<int64_t> min = Extreme("min")) first = *min;
                if (const std::optional<int64_t> max = Extreme("max")) last = *max;
            }
            if (last >= first && static_cast<uint64_t>(last - first) < MAX_POINT_PROBES) {
                for (int64_t k = first; k <= last; ++k) CopyOne(k, rowsKept);
                if (_sequenceEnd > 0) return _readable;
            }
        }
        // From the first row up to the damage, then from the last row down to it.
        Stretch walkUp = Walk(Direction::Up, nullptr, nullptr, rowsKept);
        if (walkUp.complete) return true;
        Stretch walkDown = Walk(Direction::Down, nullptr, walkUp.last ? &*walkUp.last : nullptr, rowsKept);
        if (walkDown.complete || !_integerKey) return _readable;
        // Integer keys: probe past the damaged pages, further each time, and read the rows of
        // each readable stretch found (back towards the damage too).
        int64_t low = walkUp.last ? walkUp.last->AsInt() : 0;
        // The lowest row read from the end down, when there is one (a plain pair: GCC cannot follow
        // an optional here and warns that it may be read uninitialised).
        const bool bounded = walkDown.last.has_value();
        const int64_t high = bounded ? walkDown.last->AsInt() : INT64_MAX;
        uint64_t step = 1;
        for (int probes = 0; probes < MAX_PROBES; ++probes) {
            if (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(low) < step) break;
            const int64_t at = low + static_cast<int64_t>(step);
            if (bounded && at >= high) break;
            const Key from = Key::Int(at - 1), below = Key::Int(at);
            const Key floor = Key::Int(low);
            const Key ceiling = bounded ? Key::Int(high) : Key();
            Stretch up = Walk(Direction::Up, &from, bounded ? &ceiling : nullptr, rowsKept);
            if (up.rows > 0) {
                Walk(Direction::Down, &below, &floor, rowsKept);
                if (up.complete) break;
                low = up.last->AsInt();
                step = 1;
            } else if (up.complete) {
                break;  // nothing more up there
            } else {
                step *= 2;
            }
        }
        return _readable;
    }

    // The largest key an AUTOINCREMENT counter handed out, when known (a bound for lookups).
    void SetSequenceEnd(int64_t end) { _sequenceEnd = end; }

private:
    enum class Direction { Up, Down };
    static constexpr int64_t MAX_POINT_PROBES = 200000;

    // min(rowid) or max(rowid) of the table, when it can be read.
    std::optional<int64_t> Extreme(const char* which) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<int64_t> out;
        if (sqlite3_prepare_v2(_from, fmt::format("SELECT {}(rowid) FROM {}", which, Quoted(_table)).c_str(), -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
            out = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }

    // Copies the row of integer key `k`, whole when it can be read so, else column by column
    // (an unreadable value: NULL, or a zero or empty text for a NOT NULL column).
    void CopyOne(int64_t k, size_t& rowsKept) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(_from, fmt::format("SELECT {} FROM {} WHERE rowid = ?1", _columnsSql, Quoted(_table)).c_str(),
                               -1, &select, nullptr) != SQLITE_OK)
            return;
        sqlite3_bind_int64(select, 1, k);
        const int rc = sqlite3_step(select);
        sqlite3_reset(_insert);
        bool any = false;
        if (rc == SQLITE_ROW) {
            any = true;
            for (size_t i = 0; i < _columns.size(); ++i)
                sqlite3_bind_value(_insert, static_cast<int>(i + 1), sqlite3_column_value(select, static_cast<int>(i)));
        } else if (rc != SQLITE_DONE) {
            for (size_t i = 0; i < _columns.size(); ++i) {
                sqlite3_stmt* one = nullptr;
                const std::string sql = fmt::format("SELECT {} FROM {} WHERE rowid = ?1", Quoted(_columns[i]), Quoted(_table));
                bool read = false;
                if (sqlite3_prepare_v2(_from, sql.c_str(), -1, &one, nullptr) == SQLITE_OK) {
                    sqlite3_bind_int64(one, 1, k);
                    if (sqlite3_step(one) == SQLITE_ROW) {
                        sqlite3_bind_value(_insert, static_cast<int>(i + 1), sqlite3_column_value(one, 0));
                        read = true;
                        // The key column always reads back: a row of nothing else is not kept.
                        if (static_cast<int>(i) != _alias) any = true;
                    }
                }
                sqlite3_finalize(one);
                if (!read) {
                    if (_standIns[i] == "NULL")
                        sqlite3_bind_null(_insert, static_cast<int>(i + 1));
                    else if (_standIns[i] == "0")
                        sqlite3_bind_int(_insert, static_cast<int>(i + 1), 0);
                    else
                        sqlite3_bind_text(_insert, static_cast<int>(i + 1), "", 0, SQLITE_STATIC);
                }
            }
        }
        sqlite3_finalize(select);
        if (any) {
            _readable = true;
            if (sqlite3_step(_insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(_insert)) > 0) ++rowsKept;
        }
    }
    // A key value read from (or bound to) a statement.
    struct Key {
        sqlite3_value* value = nullptr;
        int64_t intValue = 0;
        bool isInt = false;
        static Key Int(int64_t v) {
            Key k;
            k.intValue = v;
            k.isInt = true;
            return k;
        }
        Key() = default;
        Key(const Key& other) : value(other.value ? sqlite3_value_dup(other.value) : nullptr),
                                intValue(other.intValue), isInt(other.isInt) {}
        Key& operator=(const Key& other) {
            if (this != &other) {
                sqlite3_value_free(value);
                value = other.value ? sqlite3_value_dup(other.value) : nullptr;
                intValue = other.intValue;
                isInt = other.isInt;
            }
            return *this;
        }
        ~Key() { sqlite3_value_free(value); }
        int64_t AsInt() const { return isInt ? intValue : sqlite3_value_int64(value); }
        void Bind(sqlite3_stmt* stmt, int index) const {
            if (isInt)
                sqlite3_bind_int64(stmt, index, intValue);
            else
                sqlite3_bind_value(stmt, index, value);
        }
    };
    struct Stretch {
        bool complete = false;      // reached the end (or the stop key) without an error
        size_t rows = 0;            // rows read
        std::optional<Key> last;    // the last key read
    };

    // Reads rows in key order (Up) or reverse order (Down), beyond `start` (exclusive) and short
    // of `stop` (exclusive), until the end or an error.
    Stretch Walk(Direction direction, const Key* start, const Key* stop, size_t& rowsKept) {
        Stretch walk;
        const char* ahead = direction == Direction::Up ? ">" : "<";
        const char* behind = direction == Direction::Up ? "<" : ">";
        std::string where;
        if (start) where += fmt::format("{} {} ?1", _key, ahead);
        if (stop) where += fmt::format("{}{} {} ?2", where.empty() ? "" : " AND ", _key, behind);
        const std::string sql = fmt::format(
            "SELECT {}{}{} FROM {}{}{}", _key.empty() ? "" : _key, _key.empty() ? "" : ", ", _columnsSql, Quoted(_table),
            where.empty() ? "" : " WHERE " + where,
            _key.empty() ? "" : fmt::format(" ORDER BY {} {}", _key, direction == Direction::Up ? "ASC" : "DESC"));
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(_from, sql.c_str(), -1, &select, nullptr) != SQLITE_OK) return walk;
        if (start) start->Bind(select, 1);
        if (stop) stop->Bind(select, 2);
        const int first = _key.empty() ? 0 : 1;
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            _readable = true;
            ++walk.rows;
            sqlite3_reset(_insert);
            for (size_t i = 0; i < _columns.size(); ++i)
                sqlite3_bind_value(_insert, static_cast<int>(i + 1), sqlite3_column_value(select, static_cast<int>(i) + first));
            if (sqlite3_step(_insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(_insert)) > 0) ++rowsKept;
            if (first) {
                Key key;
                key.value = sqlite3_value_dup(sqlite3_column_value(select, 0));
                walk.last = key;
            }
        }
        walk.complete = rc == SQLITE_DONE;
        if (walk.complete) _readable = true;
        sqlite3_finalize(select);
        return walk;
    }

    sqlite3* _from;
    std::string _table;
    std::vector<std::string> _columns;
    std::string _columnsSql;
    std::string _key;
    std::vector<std::string> _standIns;
    int64_t _sequenceEnd = 0;
    int _alias = -1;  // the column that is the rowid, if any
    bool _integerKey = false;
    bool _readable = false;
    sqlite3_stmt* _insert = nullptr;
};

// The names and CREATE statements of the tables of `db` (sqlite_sequence and friends left out).
std::vector<std::pair<std::string, std::string>> Tables(sqlite3* db) {
    std::vector<std::pair<std::string, std::string>> tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                           -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    return tables;
}

// True when `db` lets every table named read at least its schema entry.
bool SchemaReadable(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& tables) {
    for (const auto& [name, sql] : tables) {
        sqlite3_stmt* stmt = nullptr;
        const bool ok = sqlite3_prepare_v2(db, ("SELECT 1 FROM " + Quoted(name)).c_str(), -1, &stmt, nullptr) == SQLITE_OK;
        sqlite3_finalize(stmt);
        if (!ok) return false;
    }
    return true;
}

// The last number the AUTOINCREMENT counter of `table` handed out; 0 when none can be read.
int64_t SequenceEnd(sqlite3* db, const std::string& table) {
    sqlite3_stmt* stmt = nullptr;
    int64_t end = 0;
    if (sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) end = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return end;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string SqliteRecovery::AsideName(const std::string& file, long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file + ".damaged-" + stamp;
    std::error_code ec;
    std::string name = base;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
    return name;
}

SqliteRecovery::Result SqliteRecovery::Recover(const std::string& file, std::string_view schemaSql) {
    Result result;
    std::error_code ec;
    const std::string salvage = file + ".salvage";
    fs::remove(salvage, ec);
    fs::remove(salvage + "-journal", ec);

    DamagedCopy copy(file, result.error);
    // Unreadable as a whole (result.error set, or no connection): an empty file of the schema
    // still takes its place, the damaged one kept aside.
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(salvage.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !Exec(to, "PRAGMA journal_mode=DELETE") || !Exec(to, "PRAGMA synchronous=FULL") ||
        !Exec(to, std::string(schemaSql)) || !Exec(to, "BEGIN")) {
        result.error = fmt::format("cannot write {}: {}", salvage, to ? sqlite3_errmsg(to) : "out of memory");
        sqlite3_close_v2(to);
        fs::remove(salvage, ec);
        return result;
    }
    const auto tables = Tables(to);
    sqlite3* from = copy.Handle();
    if (from && !SchemaReadable(from, tables) && copy.RebuildFirstPage(schemaSql)) from = copy.Handle();
    for (const auto& [name, sql] : tables) {
        TableSalvage table(from, to, name, sql);
        if (from) table.SetSequenceEnd(SequenceEnd(from, name));
        if (!from || !table.Run(result.rowsKept)) ++result.tablesLost;
    }
    // AUTOINCREMENT counters: never lower than the damaged file had them.
    if (from) {
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        if (sqlite3_prepare_v2(from, "SELECT name, seq FROM sqlite_sequence", -1, &read, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(to,
                               "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1;", -1, &write,
                               nullptr) == SQLITE_OK) {
            sqlite3_stmt* add = nullptr;
            sqlite3_prepare_v2(to, "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                   "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)",
                               -1, &add, nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (sqlite3_stmt* s : {write, add}) {
                    if (!s) continue;
                    sqlite3_reset(s);
                    sqlite3_bind_value(s, 1, sqlite3_column_value(read, 0));
                    sqlite3_bind_int64(s, 2, sqlite3_column_int64(read, 1));
                    sqlite3_step(s);
                }
            }
            sqlite3_finalize(add);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    if (!Exec(to, "COMMIT")) {
        result.error = fmt::format("cannot write {}: {}", salvage, sqlite3_errmsg(to));
        sqlite3_close_v2(to);
        fs::remove(salvage, ec);
        return result;
    }
    sqlite3_close_v2(to);
    result.error.clear();

    // The damaged file (and log) aside under a dated name, then the salvage in its place.
    const long long now = static_cast<long long>(std::time(nullptr));
    result.asidePath = AsideName(file, now);
    if (::link(file.c_str(), result.asidePath.c_str()) != 0) {
        fs::copy_file(file, result.asidePath, ec);
        if (ec) {
            result.error = fmt::format("cannot keep the damaged file aside as {} ({})", result.asidePath, ec.message());
            fs::remove(salvage, ec);
            return result;
        }
    }
    if (IsRegularFile(file + "-wal") && ::rename((file + "-wal").c_str(), (result.asidePath + "-wal").c_str()) != 0) {
        result.error = fmt::format("cannot keep the damaged file's log aside ({})", std::strerror(errno));
        fs::remove(salvage, ec);
        return result;
    }
    fs::remove(file + "-shm", ec);
    if (::rename(salvage.c_str(), file.c_str()) != 0) {
        result.error = fmt::format("cannot put the salvaged file in place ({})", std::strerror(errno));
        fs::remove(salvage, ec);
        return result;
    }
    SyncFolder(fs::path(file).parent_path());
    result.ok = true;
    return result;
}

}  // namespace engine
