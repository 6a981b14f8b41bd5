#pragma once
// BackNavigation: where the back key goes (Escape on a desktop, the back button of a phone or a
// browser). Open panels (a store, a settings window) add a handler while they are open; the key
// is offered to the handlers, the one added last first, until one takes it (returns true: it
// closed its panel). The window quits only when no handler took it. One list per run.
#include <functional>

namespace engine {

class BackNavigation {
public:
    using Handler = std::function<bool()>;  // true: taken (a panel closed, or is closing)

    // Adds a handler on top; returns its id (never 0). Needs a running engine; 0 without one.
    static int Add(Handler handler);
    // Removes a handler; unknown ids (0 included) are ignored.
    static void Remove(int id);
    // Offers the back key, topmost first; true when a handler took it.
    static bool Back();
    // Handlers registered now (for tests).
    static int Count();
};

}  // namespace engine
