#pragma once
// Tag: one scene-object tag name chosen in the editor (the trigger relay's list of accepted tags).
#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class Tag {
public:
    std::string value;  // editor; the tag name, compared exactly (letter case counts)

    static void Describe(engine::TypeBuilder<Tag>& t);
};

}  // namespace TamberTemplate::Helper
