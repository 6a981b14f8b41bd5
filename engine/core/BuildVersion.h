#pragma once
// The version this build was made as (the project's version in CMake). Kept in one source file,
// so a version bump recompiles that file alone.

namespace engine {

// The version text, e.g. "1.4.0"; valid for the whole run.
const char* BuildVersion();

}  // namespace engine
