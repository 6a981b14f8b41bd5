/*
 * Keeps the back-key handlers in storage of the current engine and offers the key from newest to
 * oldest. Add appends a handler and returns the id that Remove needs later; without an engine
 * nothing is stored or called.
 */
#include "engine/input/BackNavigation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct BackHandlers {
    std::vector<std::pair<int, BackNavigation::Handler>> handlers;  // oldest first
    int nextId = 1;
};
BackHandlers* Handlers() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Storage<BackHandlers>() : nullptr;
}
}  // namespace

int BackNavigation::Add(Handler handler) {
    BackHandlers* h = Handlers();
    if (!h || !handler) return 0;
    // Ids start at 1, so 0 can mean that nothing was added.
    const int id = h->nextId++;
    h->handlers.emplace_back(id, std::move(handler));
    return id;
}

void BackNavigation::Remove(int id) {
    BackHandlers* h = Handlers();
    if (!h || id == 0) return;
    std::erase_if(h->handlers, [id](const auto& entry) { return entry.first == id; });
}

bool BackNavigation::Back() {
    BackHandlers* h = Handlers();
    if (!h) return false;
    // A copy: a handler that closes its panel removes itself (and may add another).
    const auto handlers = h->handlers;
    // A handler added during this walk is not in the copy and waits for the next Back.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->second && it->second()) return true;
    return false;
}

int BackNavigation::Count() {
    BackHandlers* h = Handlers();
    return h ? static_cast<int>(h->handlers.size()) : 0;
}

}  // namespace engine
