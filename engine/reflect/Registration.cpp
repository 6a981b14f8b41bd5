#include "engine/reflect/Registration.h"

#include <vector>

namespace engine {

namespace {
// A function-local static: the queue exists before the first static initialiser that uses it.
std::vector<detail::QueuedRegistration>& Queue() {
    static std::vector<detail::QueuedRegistration> queue;
    return queue;
}
}  // namespace

bool detail::QueueRegistration(QueuedRegistration registration) {
    Queue().push_back(registration);
    return true;
}

void RunQueuedRegistrations() {
    TypeRegistry& r = TypeRegistry::Global();
    for (detail::QueuedRegistration registration : Queue()) registration(r);
}

}  // namespace engine
