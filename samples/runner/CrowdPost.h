#pragma once
// CrowdPost: marks a trigger box that the followers of a crowd cannot pass through (a post
// between two gates, a gate's side post). The crowd finds it with its overlap query each frame
// (Crowd.h) and moves a follower that would stand in it out sideways, to the side it comes from
// (or the nearer side), so the crowd parts around the post; the leader is held out of it the
// same way. The post does nothing itself.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Samples::Runner {

class CrowdPost : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CrowdPost>& t);
};

}  // namespace Samples::Runner
