#pragma once
// TamberCallback: a parameterless callback; the curtain calls it once when a transition has
// finished. An empty callback is allowed and not called.
#include <functional>

namespace TamberTemplate::UI {

using TamberCallback = std::function<void()>;

}  // namespace TamberTemplate::UI
