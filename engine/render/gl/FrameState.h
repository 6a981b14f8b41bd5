#pragma once
// FrameState: what the passes of one frame share: the drawable's size, the camera of the last
// RenderScene (gizmos and world passes drawn later in the frame use it), and the draw calls made
// since the frame began.
#include <glm/glm.hpp>

namespace engine::gl {

struct FrameState {
    int width = 0;  // drawable pixels
    int height = 0;
    bool haveCamera = false;  // the last scene was drawn from a camera
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    // The camera's sky haze (Sky.h): meshes fade to hazeColor from hazeStart to hazeEnd world
    // units away; hazeEnd <= hazeStart: none.
    glm::vec3 hazeColor{0.0f};
    float hazeStart = 0.0f;
    float hazeEnd = 0.0f;
    int drawCalls = 0;  // reset by RenderScene, counted by every pass
};

}  // namespace engine::gl
