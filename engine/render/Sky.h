#pragma once
// Sky: what a camera shows behind everything it draws, instead of its flat background colour,
// and the haze that joins the far ground to it.
//
// Put it on the camera's object. While it is enabled there, the renderer fills the view, before
// any mesh, with a gradient by the height of each pixel's view direction above the horizon:
// horizonColor at the horizon to topColor straight up; below the horizon, horizonColor (a band of
// haze under two degrees deep, where a ground plane's far edge lies) blending into groundColor,
// so that beyond the end of every ground mesh the view shows ground, never the clear colour. Meshes farther than fogStart from the camera fade towards horizonColor, wholly at
// fogEnd (fogEnd <= fogStart: no haze), so a large ground plane ends in the horizon's colour with
// no seam. The gradient depends on the view direction only: the horizon sits where it should at
// every screen shape and camera tilt, and an orthographic camera sees one colour of it.
// Costs one full-screen triangle a frame; nothing headless.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Sky : public Component {
public:
    Color topColor = Color::FromBytes(74, 144, 226);       // straight up
    Color horizonColor = Color::FromBytes(206, 230, 245);  // at the horizon; also the haze colour
    Color groundColor = Color::FromBytes(112, 160, 86);    // well below the horizon
    float fogStart = 60.0f;  // world units from the camera where meshes start to fade into the haze
    float fogEnd = 320.0f;   // where they are wholly haze; <= fogStart: no haze

    // The colour the view shows in world direction `direction` (any length > 0) where no mesh is
    // drawn: the same rule as the renderer's shader, for tests and tools.
    Color ColorToward(const glm::vec3& direction) const;
    // The haze over a surface `distance` world units from the camera: 0 none, 1 wholly haze.
    float HazeAt(float distance) const;

    static void Describe(TypeBuilder<Sky>& t);
};

}  // namespace engine
