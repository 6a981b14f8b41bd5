#pragma once
// Writing a whole file safely (pictures, patterns, window.json): the bytes go to a fresh
// temporary file beside the target (created exclusively, never through a link), every write is
// checked for being short, the file is synced and then renamed over the target, so a reader
// never sees half a file and a failed write leaves the old file as it was. A link at the target
// is replaced, never followed: the file it points to is not touched.
//
// A failure is a message that names the file and what happened in words a player can act on
// ("the disk is full"), and is counted (WriteFailures) so that a program can end with a non-zero
// status after a write it could not make.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the whole of `path`. False with `error` set (naming `path`) on failure.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error);
// What a write's errno means, in words: "the disk is full (No space left on device)".
std::string WriteErrorText(int err);
// Counts a write that failed (WriteFileWhole does; so do the saved-data stores).
void NoteWriteFailed();
// Writes that failed in this process so far.
int WriteFailures();

}  // namespace engine
