#pragma once
// Where a path really leads: the rule that a file of a folder (an asset, a model's buffer, a
// pattern written into the assets) is read or written only when its real path, every link
// resolved, lies inside that folder's real path. A link inside the assets folder to a file
// elsewhere is refused with a message saying so, never followed.
#include <string>

namespace engine {

// True when path's real path lies inside folder's (both resolved; a path that does not exist yet
// has its existing part resolved and the rest kept, so an output file can be checked before it is
// written). real receives the resolved path; false with a message naming both otherwise.
bool RealPathInside(const std::string& folder, const std::string& path, std::string& real, std::string& error);

}  // namespace engine
