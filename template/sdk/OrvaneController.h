#pragma once
// OrvaneController: marks the scene object that hosts the analytics service (the service itself
// is Services::Analytics()). A singleton with nothing of its own: a second one destroys its object.
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::SDK {

class OrvaneController : public Managers::Singleton<OrvaneController> {
public:
    static void Describe(engine::TypeBuilder<OrvaneController>& t);
};

}  // namespace TamberTemplate::SDK
