/*
 * Resolves a folder and a path to their real locations and accepts the path only when it begins
 * with all of the folder's components.
 */
#include "engine/core/PathInside.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

namespace engine {

// real is written only on success and error only on failure. A relative path is taken from the
// working directory, not from folder.
bool RealPathInside(const std::string& folder, const std::string& path, std::string& real, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) {
        error = fmt::format("the folder {} cannot be resolved ({})", folder, ec.message());
        return false;
    }
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) {
        error = fmt::format("{} cannot be resolved ({})", path, ec.message());
        return false;
    }
    // Compares whole components, not characters, so /a/assets2 is not inside /a/assets. The folder
    // itself counts as inside.
    const auto [end, _] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (end != root.end()) {
        error = fmt::format("{} leads outside {} (to {}, through a link) and is not used", path, root.string(),
                            resolved.string());
        return false;
    }
    real = resolved.string();
    return true;
}

}  // namespace engine
