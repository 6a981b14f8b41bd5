#pragma once
// SqliteRecovery: puts a sound database file in the place of a damaged one, keeping every row
// that can still be read, so that the next write succeeds and the next run finds a healthy file.
//
// Recover() works on a private copy of the damaged file and its write-ahead log (the folder is
// only read until the end): a copy whose 16-byte header was overwritten gets the header back, and
// one whose table list cannot be read gets the first page of a fresh file of the schema (every
// file of ours starts as one), so its pages can be read. Every table of the fresh schema is then
// copied row by row from the copy:
// - integer keys bounded by an AUTOINCREMENT counter (or, without one, by the smallest and largest
//   key) are looked up one by one: a lookup follows the tree's order, so a damaged leaf costs the
//   rows on it and no more, and a row that cannot be read whole is read column by column (an
//   unreadable value: NULL, or zero / empty text for a NOT NULL column);
// - other keys are walked in key order from the first row until a damaged page stops the walk,
//   then in reverse order from the last row down to the damage; integer keys then probe past the
//   damaged pages at growing distances and go on from the next row they can read.
// AUTOINCREMENT counters are carried over, so no number is handed out twice. Rows that conflict
// with a row already salvaged are dropped.
//
// Then, in the data folder: the salvaged file is written beside the damaged one (synced), the
// damaged file and its log are renamed aside to "<name>.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"
// ... when the name is taken) and the salvaged file takes the original name (an atomic rename).
// A process killed part-way leaves either the damaged file in place (found damaged again next
// time, recovered again) or the salvaged one; the damaged copy is never removed.
//
// Costs one read of every readable row and one synced write; meant for opening time only.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class SqliteRecovery {
public:
    struct Result {
        bool ok = false;          // the salvaged file is in place
        std::string asidePath;    // where the damaged file now is (when ok)
        size_t rowsKept = 0;      // rows copied into the new file
        size_t tablesLost = 0;    // tables of the schema that could not be read at all
        std::string error;        // why it failed (when !ok): nothing was changed then
    };

    // Recovers `file` (closed by every connection of this process) into a fresh database made
    // with `schemaSql`. When it fails, the folder is as it was (a salvage file half written is
    // removed).
    static Result Recover(const std::string& file, std::string_view schemaSql);

    // "<file>.damaged-YYYYMMDD-HHMMSS" for `unixSeconds` (UTC), or with "-2", "-3" ... added
    // when that name is taken.
    static std::string AsideName(const std::string& file, long long unixSeconds);
};

}  // namespace engine
