#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace nestwork_test {

TempFolder::TempFolder(const std::string& label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("nestwork_" + label + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // Stops the test here (GoogleTest reports the exception) rather than letting it write into
        // whatever folder an empty path would mean.
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    if (_path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace nestwork_test
