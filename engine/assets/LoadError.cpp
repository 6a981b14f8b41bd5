/*
 * Builds the log line of a LoadError from its filled parts, leaving out the empty ones.
 */
#include "engine/assets/LoadError.h"

#include <fmt/format.h>

namespace engine {

std::string LoadError::ToString() const {
    std::string where;
    // The comma goes before each part but the first, whichever part that is.
    auto add = [&](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (!object.empty()) add(fmt::format("object '{}'", object));
    if (!component.empty()) add(fmt::format("component '{}'", component));
    if (!field.empty()) add(fmt::format("field '{}'", field));
    if (where.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, where, message);
}

}  // namespace engine
