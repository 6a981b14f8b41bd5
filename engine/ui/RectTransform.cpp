/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, and keeps those values
 * and the Transform's local position in step. A setter first adopts any outside move with
 * RefreshNow, then stores its value, then lets SyncTree write this object and its descendants.
 * Sizes are worked out upwards, as GetRect asks the parent's GetRect, while positions are written
 * downwards. Queries in world space sync the ancestors first, because they read Transform
 * matrices. The counters below tell cached parent look-ups and cached rects when they are out of
 * date.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Bumped whenever a RectTransform is made or destroyed, which is what can change the answer of a
// parent look-up for an unchanged parent Transform. Process-wide: only ever compared for
// equality, so several engines at once merely share invalidations.
uint64_t g_rectEpoch = 1;

// The open layout pass (0: none) and the last one opened.
uint64_t g_layoutPass = 0;
// Only grows, and is incremented before use, so a pass number is never 0 and a rect kept from an
// earlier pass cannot match a later one.
uint64_t g_layoutPasses = 0;

// Looks through objects without a RectTransform to reach rects nested below them. It stops at each
// rect found, since that rect's own sync covers its subtree.
void SyncChildrenOf(Transform& t) {
    for (Transform* child : t.Children()) {
        if (auto* rect = RectTransform::Of(*child->gameObject()))
            rect->ForceUpdateRectTransforms();
        else
            SyncChildrenOf(*child);
    }
}

}  // namespace

engine::ui::RectTransform* RectTransform::Create(const std::string& name, GameObject* parent) {
    Scene& scene = parent ? *parent->Scene() : Engine::Current().ActiveScene();
    GameObject* go = scene.CreateObject(name, parent);
    return go->AddComponent<engine::ui::RectTransform>();
}

engine::ui::RectTransform* RectTransform::Create(const std::string& name, engine::ui::RectTransform* parent) {
    return Create(name, parent ? parent->gameObject() : nullptr);
}

engine::ui::RectTransform* RectTransform::Of(const GameObject& object) {
    // An exact type test: RectTransform is final, and this runs for every node of every pass.
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(RectTransform)) {
            auto* rect = static_cast<engine::ui::RectTransform*>(c.get());
            // A rect whose OnDestroy has run counts as absent even while it is still in the
            // component list.
            return rect->_dead ? nullptr : rect;
        }
    }
    return nullptr;
}

engine::ui::RectTransform* RectTransform::Ensure(GameObject& object) {
    engine::ui::RectTransform* rect = Of(object);
    return rect ? rect : object.AddComponent<engine::ui::RectTransform>();
}

void RectTransform::Awake() {
    UISystem::MarkLayoutDirty();
    // Writes without adopting first, so at wake-up the rect values win over the Transform's
    // position.
    WriteTransform();
}

RectTransform::RectTransform() {
    ++g_rectEpoch;
}

RectTransform::~RectTransform() {
    ++g_rectEpoch;
}

void RectTransform::OnDestroy() {
    UISystem::MarkLayoutDirty();
    // The flag makes Of skip this rect, and the new epoch makes children drop the parent pointer
    // they cached. Both are needed before the destructor runs.
    _dead = true;
    ++g_rectEpoch;
}

engine::ui::Canvas* RectTransform::DrivingCanvas() const {
    engine::ui::Canvas* canvas = _parts.canvas;
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

void RectTransform::Refresh() const {
    const_cast<engine::ui::RectTransform*>(this)->RefreshNow();
}

void RectTransform::RefreshNow() {
    if (engine::ui::Canvas* canvas = DrivingCanvas()) {
        canvas->DriveRect(*this);
        return;
    }
    // Before the first write there is no recorded position to compare with, so the rect values
    // win.
    if (!_synced) {
        WriteTransform();
        return;
    }
    Transform* t = transform();
    const glm::vec3 local = t->LocalPosition();
    // Exact comparison works because _syncedLocal holds the very value last written or found in
    // place.
    const bool moved = local != _syncedLocal;
    const bool reparented = !(_syncedParent == Ref<Transform>(t->Parent()));
    // A changed parent size or rect value is not noticed here, which is why SyncTree and SyncChain
    // call WriteTransform afterwards.
    if (!moved && !reparented) return;
    // Moved by someone else (or re-parented keeping the world position): the Transform wins.
    if (moved) _anchoredPosition = glm::vec2(local) - AnchorReference();
    // After an adopted move this gives the same place back: local x 130 with the reference at 50
    // makes anchoredPosition 80, and 50 + 80 is 130. After a pure re-parenting it moves the object
    // to the new parent's reference point.
    WriteTransform();
}

glm::vec2 RectTransform::AnchorReference() const {
    const engine::ui::RectTransform* parent = ParentRect();
    const Rect p = parent ? parent->GetRect() : Rect{};
    // For a parent 200 wide with a centred pivot (minimum x -100), anchors 0.5 to 1 and an own
    // pivot of 0.5 give 0.75, so the reference is at -100 + 150 = 50.
    const glm::vec2 anchorAtPivot = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return p.Min() + p.Size() * anchorAtPivot;
}

void RectTransform::WriteTransform() {
    Transform* t = transform();
    if (!t) return;
    if (engine::ui::Canvas* canvas = DrivingCanvas()) {
        canvas->DriveRect(*this);
        return;
    }
    const glm::vec2 at = AnchorReference() + _anchoredPosition;
    glm::vec3 local = t->LocalPosition();
    // Leaves the Transform untouched when the position already fits; z is always kept.
    if (local.x != at.x || local.y != at.y) {
        local.x = at.x;
        local.y = at.y;
        t->SetLocalPosition(local);
    }
    _syncedLocal = local;
    _syncedParent = t->Parent();
    _synced = true;
}

void RectTransform::SyncTree() {
    UISystem::MarkLayoutDirty();
    // Follows a value change, so it may find the Transform unmoved and return early; the
    // WriteTransform after it is what applies the new value.
    RefreshNow();
    WriteTransform();
    SyncChildrenOf(*transform());
}

void RectTransform::ForceUpdateRectTransforms() {
    SyncTree();
}

// The walk ends at the first ancestor without a RectTransform; rects above such a gap are not
// synced.
void RectTransform::SyncChain() const {
    std::vector<engine::ui::RectTransform*> chain;
    for (const engine::ui::RectTransform* r = this; r; r = r->ParentRect())
        chain.push_back(const_cast<engine::ui::RectTransform*>(r));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->RefreshNow();
        (*it)->WriteTransform();
    }
}

void RectTransform::SetLayoutValues(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                                    glm::vec2 sizeDelta) {
    // Takes in a pending outside move now so that the new values replace it; left pending, it
    // would override them at the next refresh. The Transform keeps its old position until a sync
    // follows.
    RefreshNow();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    UISystem::MarkLayoutDirty();  // after the values: a rect worked out before it is stale
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    RefreshNow();
    _anchorMin = v;
    SyncTree();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    RefreshNow();
    _anchorMax = v;
    SyncTree();
}

// Stores both ends before the single sync, so the subtree is never written with one old and one
// new anchor.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    RefreshNow();
    _anchorMin = min;
    _anchorMax = max;
    SyncTree();
}

// anchoredPosition stays, so the rectangle shifts around its pivot: at width 100, going from pivot
// 0.5 to 0 changes its local span from -50..50 to 0..100.
void RectTransform::SetPivot(glm::vec2 v) {
    RefreshNow();
    _pivot = v;
    SyncTree();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Refresh();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Without this, SyncTree would adopt a pending outside move after the assignment and overwrite
    // v.
    RefreshNow();
    _anchoredPosition = v;
    SyncTree();
}

glm::vec2 RectTransform::SizeDelta() const {
    Refresh();
    return _sizeDelta;
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    RefreshNow();
    _sizeDelta = v;
    SyncTree();
}

glm::vec2 RectTransform::OffsetMin() const {
    Refresh();
    return _anchoredPosition - _sizeDelta * _pivot;
}

// Moves the lower-left corner and keeps the upper-right one. With position 0, size 100 and pivot
// 0.5, changing -50 to -30 gives offset 20, size 80 and position 10, so the far edge stays at 10 +
// 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    RefreshNow();
    const glm::vec2 offset = v - (_anchoredPosition - _sizeDelta * _pivot);
    _sizeDelta -= offset;
    _anchoredPosition += offset * (glm::vec2(1.0f) - _pivot);
    SyncTree();
}

glm::vec2 RectTransform::OffsetMax() const {
    Refresh();
    return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    RefreshNow();
    const glm::vec2 offset = v - (_anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot));
    _sizeDelta += offset;
    // The pivot moves by its share of the growth, which holds the lower-left corner still.
    _anchoredPosition += offset * _pivot;
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RefreshNow();
    const int i = static_cast<int>(axis);
    const engine::ui::RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().Size()[i] : 0.0f;
    // With a parent 400 wide and anchors 0.25 to 0.75 the span is 200, so asking for 150 stores
    // -50.
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    SyncTree();
}

void RectTransform::BeginLayoutPass() {
    g_layoutPass = ++g_layoutPasses;
}

void RectTransform::EndLayoutPass() {
    g_layoutPass = 0;
}

Rect RectTransform::GetRect() const {
    // Within a layout pass nothing but the rect setters (which bump the rect version) changes what
    // a rect is made of: the screen, the canvas scale and the hierarchy stay as they are.
    const uint64_t version = g_layoutPass != 0 ? UISystem::RectVersion() : 0;
    if (g_layoutPass != 0 && _passRectPass == g_layoutPass && _passRectVersion == version) return _passRect;
    // A root canvas sets its own values first, so the size below is worked out from current ones.
    if (engine::ui::Canvas* canvas = DrivingCanvas())
        canvas->DriveRect(const_cast<engine::ui::RectTransform&>(*this));
    const engine::ui::RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->GetRect().Size() : glm::vec2(0.0f);
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    // A parent 400 wide with anchors 0 to 1 and sizeDelta -40 gives width 360 and, at pivot 0.5, x
    // = -180. Negative sizes are not clamped.
    const Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    if (g_layoutPass != 0) {
        _passRect = rect;
        _passRectPass = g_layoutPass;
        // Stores the version read on entry, so a change made while working out the rect leaves
        // this entry stale.
        _passRectVersion = version;
    }
    return rect;
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {glm::vec3(r.XMin(), r.YMin(), 0.0f), glm::vec3(r.XMin(), r.YMax(), 0.0f),
            glm::vec3(r.XMax(), r.YMax(), 0.0f), glm::vec3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    return WorldCornersNow();
}

std::array<glm::vec3, 4> RectTransform::WorldCornersNow() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const glm::mat4& m = transform()->LocalToWorldMatrix();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

bool RectTransform::ContainsWorldPointNow(glm::vec2 p) const {
    // Inside a convex quad: on the same side of all four edges (either winding; a mirrored
    // scale flips it).
    const std::array<glm::vec3, 4> c = WorldCornersNow();
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a(c[i]), b(c[(i + 1) % 4]);
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line takes neither side, so points on the border count as inside.
        if (cross == 0.0f) continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

std::array<glm::vec2, 4> RectTransform::GetCanvasCorners() const {
    const std::array<glm::vec3, 4> world = GetWorldCorners();
    std::array<glm::vec2, 4> out{};
    const engine::ui::Canvas* canvas = RootCanvas();
    const engine::ui::RectTransform* canvasRect = canvas ? canvas->RectTransform() : nullptr;
    for (int i = 0; i < 4; ++i) {
        if (canvasRect) {
            // Canvas local space has its origin at the canvas pivot (its centre).
            const glm::vec3 local = canvasRect->transform()->InverseTransformPoint(world[i]);
            // Subtracting the minimum moves the origin to the lower-left corner: on a canvas 800
            // wide, local x -400 becomes 0.
            out[i] = glm::vec2(local) - canvasRect->GetRect().Min();
        } else {
            out[i] = glm::vec2(world[i]);
        }
    }
    return out;
}

Rect RectTransform::CanvasRect() const {
    const std::array<glm::vec2, 4> c = GetCanvasCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPixels) const {
    // The test below reads the Transforms as they are, so they must be brought up to date first.
    SyncChain();
    return ContainsWorldPointNow(screenPixels);
}

engine::ui::RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform()->Parent();
    if (!parent) return nullptr;
    // The key catches re-parenting, the epoch a rect added to or removed from the same parent. A
    // null result is cached too.
    if (parent != _parentKey || _parentEpoch != g_rectEpoch) {
        _parentKey = parent;
        _parentEpoch = g_rectEpoch;
        _parentRect = Of(*parent->gameObject());
    }
    return _parentRect;
}

engine::ui::Canvas* RectTransform::RootCanvas() const {
    engine::ui::Canvas* found = nullptr;
    for (const GameObject* go = gameObject(); go; go = go->Parent()) {
        const engine::ui::RectTransform* rect = Of(*go);
        // Keeps climbing after a match, so the topmost canvas wins over nested ones. Objects
        // without a RectTransform have no attached parts and need the component search.
        if (engine::ui::Canvas* c = rect ? rect->_parts.canvas : go->GetComponent<engine::ui::Canvas>())
            found = c;
    }
    return found;
}

void RectTransform::Describe(TypeBuilder<engine::ui::RectTransform>& t) {
    // These bind the members directly, so a value stored through them bypasses the setters and
    // their sync.
    t.Field("anchorMin", &RectTransform::_anchorMin);
    t.Field("anchorMax", &RectTransform::_anchorMax);
    t.Field("pivot", &RectTransform::_pivot);
    t.Field("anchoredPosition", &RectTransform::_anchoredPosition);
    t.Field("sizeDelta", &RectTransform::_sizeDelta);
}

}  // namespace engine::ui
