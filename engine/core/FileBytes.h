#pragma once
// Reading a whole file into memory, safely (assets, saved data, settings): the file is opened without blocking and checked
// to be a regular file before a byte is read (a FIFO or a device named as an asset would
// otherwise hang the reader or never end), and one larger than the caller's limit is refused
// before it is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Largest file any asset reader takes by default (a font or a long music file fits).
inline constexpr size_t MAX_ASSET_FILE_BYTES = 64u << 20;

// The whole file at `path` in `out`. False with a message naming the file when it is missing,
// not a regular file, larger than maxBytes or cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   size_t maxBytes = MAX_ASSET_FILE_BYTES);
bool ReadFileText(const std::string& path, std::string& out, std::string& error,
                  size_t maxBytes = MAX_ASSET_FILE_BYTES);
// True when `path` names a regular file (following links); false for folders, FIFOs, devices
// and missing paths. Never blocks.
bool IsRegularFile(const std::string& path);

}  // namespace engine
