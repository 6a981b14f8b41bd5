/*
 * Works out UI rectangles from anchors, pivot, position and size, and keeps the Transforms in step
 * with them. Sizes come from above: GetRect asks the parent rect for its size, and AnchorReference
 * turns the parent's rectangle into the point that positions are measured from. The public setters
 * first adopt outside Transform moves with RefreshNow, then change their values and end in
 * SyncTree, which writes this object and its descendants. World-space queries run SyncChain first,
 * so that the matrices they read are current. Process-wide counters tell when a cached parent
 * look-up or rect has gone stale.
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
uint64_t g_layoutPasses = 0;

// Stops at the first rect on each branch, because that rect's own sync carries on below it. Plain
// objects are passed through, so rects beneath them are still reached.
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
    // A parent decides the scene; the current engine's active scene is used only for a root
    // object.
    Scene& scene = parent ? *parent->scene() : Engine::Current().ActiveScene();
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
            // A destroyed rect can still be in the component list. Reporting it as absent stops
            // others from using it and lets Ensure add a new one.
            return rect->dead_ ? nullptr : rect;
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
    WriteTransform();
}

// A new rect must also drop cached "no parent rect" answers, which children may have stored before
// it existed.
RectTransform::RectTransform() {
    ++g_rectEpoch;
}

RectTransform::~RectTransform() {
    ++g_rectEpoch;
}

void RectTransform::OnDestroy() {
    UISystem::MarkLayoutDirty();
    dead_ = true;
    // Of() answers differently from here on, so cached pointers to this rect have to lapse now and
    // not only at the destructor.
    ++g_rectEpoch;
}

// A canvas that is not a root yields nullptr, so its rect is laid out from its parent like any
// other.
engine::ui::Canvas* RectTransform::DrivingCanvas() const {
    engine::ui::Canvas* canvas = parts_.canvas;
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
    // Before the first write there is no synced position to compare with, so the rect values win
    // over whatever the Transform holds.
    if (!synced_) {
        WriteTransform();
        return;
    }
    Transform* t = transform();
    const glm::vec3 local = t->LocalPosition();
    // The comparison is exact: syncedLocal_ holds the very value last written or found in place,
    // so any difference came from outside.
    const bool moved = local != syncedLocal_;
    const bool reparented = !(syncedParent_ == Ref<Transform>(t->Parent()));
    if (!moved && !reparented) return;
    // Moved by someone else (or re-parented keeping the world position): the Transform wins.
    if (moved) anchoredPosition_ = glm::vec2(local) - AnchorReference();
    // Also records the new position and parent, so the same move is not adopted twice. Example:
    // reference x 20 and anchored x 10 put the object at 30; a tween to 45 makes anchored x 25.
    WriteTransform();
}

// Example on one axis: a parent 200 wide with pivot 0.5 starts at -100. With anchors 0 and 1 and
// an own pivot of 0.25, the reference is -100 + 200 x 0.25 = -50.
glm::vec2 RectTransform::AnchorReference() const {
    const engine::ui::RectTransform* parent = ParentRect();
    const Rect p = parent ? parent->GetRect() : Rect{};
    const glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.Min() + p.Size() * anchorAtPivot;
}

void RectTransform::WriteTransform() {
    Transform* t = transform();
    if (!t) return;
    if (engine::ui::Canvas* canvas = DrivingCanvas()) {
        canvas->DriveRect(*this);
        return;
    }
    const glm::vec2 at = AnchorReference() + anchoredPosition_;
    glm::vec3 local = t->LocalPosition();
    // Writes only on a real change and keeps z, which belongs to the Transform alone.
    if (local.x != at.x || local.y != at.y) {
        local.x = at.x;
        local.y = at.y;
        t->SetLocalPosition(local);
    }
    syncedLocal_ = local;
    syncedParent_ = t->Parent();
    synced_ = true;
}

void RectTransform::SyncTree() {
    // Marked before anything is read, so that a rect cached in an open layout pass with the old
    // values is not used below.
    UISystem::MarkLayoutDirty();
    RefreshNow();
    // RefreshNow returns early when the Transform was not touched from outside, so changed rect
    // values reach it only through this call.
    WriteTransform();
    SyncChildrenOf(*transform());
}

void RectTransform::ForceUpdateRectTransforms() {
    SyncTree();
}

void RectTransform::SyncChain() const {
    std::vector<engine::ui::RectTransform*> chain;
    for (const engine::ui::RectTransform* r = this; r; r = r->ParentRect())
        chain.push_back(const_cast<engine::ui::RectTransform*>(r));
    // Ancestors go first because each position depends on the parent's rect, and a world matrix on
    // all the Transforms above. The chain ends at the first parent without a RectTransform.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->RefreshNow();
        (*it)->WriteTransform();
    }
}

void RectTransform::SetLayoutValues(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                                    glm::vec2 sizeDelta) {
    // Adopts a pending outside move now; left for later, it would overwrite the anchoredPosition
    // set here.
    RefreshNow();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    UISystem::MarkLayoutDirty();  // after the values: a rect worked out before it is stale
}

// sizeDelta stays, so the size changes: with a parent 200 wide, sizeDelta 100 and both anchors at
// 0.5, moving the minimum to 0 widens the rect from 100 to 200.
void RectTransform::SetAnchorMin(glm::vec2 v) {
    RefreshNow();
    anchorMin_ = v;
    SyncTree();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    RefreshNow();
    anchorMax_ = v;
    SyncTree();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    RefreshNow();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTree();
}

// anchoredPosition stays, so the rectangle shifts around its pivot point. With point anchors and
// size 100, going from pivot 0.5 to 0 changes its span from -50..50 to 0..100 about the same
// point.
void RectTransform::SetPivot(glm::vec2 v) {
    RefreshNow();
    pivot_ = v;
    SyncTree();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    RefreshNow();
    anchoredPosition_ = v;
    SyncTree();
}

glm::vec2 RectTransform::SizeDelta() const {
    Refresh();
    return sizeDelta_;
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    RefreshNow();
    sizeDelta_ = v;
    SyncTree();
}

glm::vec2 RectTransform::OffsetMin() const {
    Refresh();
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

// Moves the lower-left corner and leaves OffsetMax as it was. Example: size 100, pivot 0.5,
// position 0 gives -50; setting -30 is an offset of 20, so size becomes 80 and position 10, and
// the upper edge stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    RefreshNow();
    const glm::vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    SyncTree();
}

glm::vec2 RectTransform::OffsetMax() const {
    Refresh();
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    RefreshNow();
    const glm::vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
    sizeDelta_ += offset;
    // The pivot share of the growth goes into the position, which cancels out in OffsetMin and
    // keeps the lower-left corner still.
    anchoredPosition_ += offset * pivot_;
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RefreshNow();
    const int i = static_cast<int>(axis);
    const engine::ui::RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().Size()[i] : 0.0f;
    // The anchors already contribute their span, so only the rest is stored: a parent of 800 with
    // anchors 0.25 and 0.75 gives 400, and a wanted size of 500 leaves 100.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SyncTree();
}

void RectTransform::BeginLayoutPass() {
    // Pass numbers start at 1 and are not reused, so rects cached in an earlier pass, or never
    // cached, cannot match.
    g_layoutPass = ++g_layoutPasses;
}

void RectTransform::EndLayoutPass() {
    g_layoutPass = 0;
}

Rect RectTransform::GetRect() const {
    // Within a layout pass nothing but the rect setters (which bump the rect version) changes what
    // a rect is made of: the screen, the canvas scale and the hierarchy stay as they are.
    const uint64_t version = g_layoutPass != 0 ? UISystem::RectVersion() : 0;
    if (g_layoutPass != 0 && passRectPass_ == g_layoutPass && passRectVersion_ == version) return passRect_;
    // A root canvas sets its rect values here, before they are used for the size below.
    if (engine::ui::Canvas* canvas = DrivingCanvas())
        canvas->DriveRect(const_cast<engine::ui::RectTransform&>(*this));
    const engine::ui::RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->GetRect().Size() : glm::vec2(0.0f);
    // Example: a parent 400 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give a width of 380
    // and a minimum x of -190.
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    if (g_layoutPass != 0) {
        passRect_ = rect;
        passRectPass_ = g_layoutPass;
        passRectVersion_ = version;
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
        // A point exactly on an edge's line takes no side, so points on the border count as
        // inside.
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
            // Subtracting the minimum moves the origin to the lower-left corner: on an 800 x 600
            // canvas with a centred pivot, local (-400, -300) becomes (0, 0).
            out[i] = glm::vec2(local) - canvasRect->GetRect().Min();
        } else {
            out[i] = glm::vec2(world[i]);
        }
    }
    return out;
}

// A rotated rect gets larger bounds: a 100 x 100 square turned by 45 degrees spans about 141 x
// 141.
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
    SyncChain();
    return ContainsWorldPointNow(screenPixels);
}

engine::ui::RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform()->Parent();
    if (!parent) return nullptr;
    // The parent pointer catches re-parenting; the epoch catches the same parent gaining or losing
    // its rect. A nullptr result is cached too.
    if (parent != parentKey_ || parentEpoch_ != g_rectEpoch) {
        parentKey_ = parent;
        parentEpoch_ = g_rectEpoch;
        parentRect_ = Of(*parent->gameObject());
    }
    return parentRect_;
}

engine::ui::Canvas* RectTransform::RootCanvas() const {
    engine::ui::Canvas* found = nullptr;
    for (const GameObject* go = gameObject(); go; go = go->Parent()) {
        const engine::ui::RectTransform* rect = Of(*go);
        // Keeps climbing after a match, so the topmost canvas wins over nested ones. The component
        // search is needed only for objects without a rect.
        if (engine::ui::Canvas* c = rect ? rect->parts_.canvas : go->GetComponent<engine::ui::Canvas>())
            found = c;
    }
    return found;
}

// The fields are bound as member pointers, so access through them bypasses the setters.
void RectTransform::Describe(TypeBuilder<engine::ui::RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace engine::ui
