#pragma once
// Camera: a view into the world, placed by its object's transform.
//
// Conventions (shared by every conversion below and by the renderer, which must draw with
// ViewMatrix() and ProjectionMatrix() unchanged):
//   - The camera looks along its transform's Forward() (+Z), with Up() (+Y) up and Right() (+X)
//     to the right of the screen.
//   - View space is right-handed GL view space: +X right, +Y up, the camera looking down -Z.
//     Because the transform's frame has +Z forward, ViewMatrix() = diag(1, 1, -1) x inverse of
//     the camera's rigid placement (position and rotation; scale is ignored). That matrix is a
//     reflection: triangles wound counter-clockwise in world space appear clockwise after it, so
//     the renderer culls with glFrontFace(GL_CW) (or flips its meshes' winding once at load).
//   - Clip space is GL's: x, y, z in [-w, w] (glm::perspectiveRH_NO / orthoRH_NO).
//   - Screen points are pixels with the origin at the bottom-left corner of the screen, x to the
//     right up to Screen::width, y up to Screen::height. Viewport points are the same divided by
//     the screen size (0..1). The z of a screen or viewport point is the distance in world units
//     in front of the camera along Forward() (negative: behind the camera).
//   - The aspect ratio is Screen::width / Screen::height of the engine (the camera fills the screen).
#include <glm/glm.hpp>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;                              // vertical field of view, degrees (perspective)
    float nearClipPlane = 0.3f;                             // world units in front of the camera
    float farClipPlane = 1000.0f;                           // world units in front of the camera
    Color backgroundColor = Color::FromBytes(49, 77, 121);  // clear colour of the view
    bool orthographic = false;      // true: parallel projection of height 2 x orthographicSize
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)

    // The main camera: the first enabled camera (in enable order) on an active object tagged
    // "MainCamera"; nullptr when there is none.
    static Camera* Main();
    // Every enabled camera on an active object, in enable order.
    static std::vector<Camera*> AllCameras();

    // Screen size in pixels and width / height (1 when the screen has no height).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to view space (see the conventions above) and view to GL clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // World point to viewport (0..1) / screen pixels; z = depth along Forward() in world units.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Viewport / screen point with z = depth in front of the camera to a world point.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Screen pixels to viewport and back (z kept).
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // Ray from the near plane through a screen / viewport point; direction is unit length
    // (perspective: away from the camera's position; orthographic: Forward()).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    static void Describe(TypeBuilder<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // View-space point (GL convention) for a viewport point at depth `depth`.
    glm::vec3 ViewportToViewSpace(const glm::vec3& viewport) const;
};

}  // namespace engine
