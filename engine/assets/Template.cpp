#include "engine/assets/Template.h"

namespace engine {

// The prototype belongs to the database's template scene, which destroys it.
Template::~Template() = default;

}  // namespace engine
