#pragma once
// DestroyOnAndroid: before its first frame, destroys its object when the game runs on Android
// (Application().platform is "Android": builds made for Android; the desktop builds say "Linux"
// and the web build "WebGL", so there the object stays).
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class DestroyOnAndroid : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DestroyOnAndroid>& t);

protected:
    void Start() override;
};

}  // namespace TamberTemplate::Helper
