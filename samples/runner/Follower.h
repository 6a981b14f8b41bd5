#pragma once
// Follower: marks a member of a crowd. A follower object is a child of its Crowd's object; when
// it wakes it joins that crowd, so copies made of it (an operator gate's, placed beside the
// original) join too. It has no per-frame step: the crowd moves every follower itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Samples::Runner {

class Crowd;

class Follower : public engine::Component {
public:

    static void Describe(engine::TypeBuilder<Follower>& t);

protected:
    void Awake() override;

private:
    friend class Crowd;
    engine::Ref<Crowd> _crowd;  // set by the crowd when it takes the follower in (never copied)
};

}  // namespace Samples::Runner
