#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

void SyncChildrenOf(Transform& t) {
    for (Transform* child : t.Children()) {
        if (auto* rect = child->gameObject()->GetComponent<RectTransform>())
            rect->ForceUpdateRectTransforms();
        else
            SyncChildrenOf(*child);
    }
}

}  // namespace

RectTransform* RectTransform::Create(const std::string& name, GameObject* parent) {
    Scene& scene = parent ? *parent->scene() : Engine::Current().ActiveScene();
    GameObject* go = scene.CreateObject(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, RectTransform* parent) {
    return Create(name, parent ? parent->gameObject() : nullptr);
}

void RectTransform::Awake() {
    if (auto* canvas = GetComponent<Canvas>()) driver_ = canvas;
    WriteTransform();
}

void RectTransform::Refresh() const { const_cast<RectTransform*>(this)->RefreshNow(); }

void RectTransform::RefreshNow() {
    if (Canvas* canvas = driver_.Get(); canvas && canvas->IsRootCanvas()) {
        canvas->DriveRect(*this);
        return;
    }
    if (!synced_) {
        WriteTransform();
        return;
    }
    Transform* t = transform();
    const glm::vec3 local = t->LocalPosition();
    const bool moved = local != syncedLocal_;
    const bool reparented = !(syncedParent_ == Ref<Transform>(t->Parent()));
    if (!moved && !reparented) return;
    // Moved by someone else (or re-parented keeping the world position): the Transform wins.
    if (moved) anchoredPosition_ = glm::vec2(local) - AnchorReference();
    WriteTransform();
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    const Rect p = parent ? parent->GetRect() : Rect{};
    const glm::vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.Min() + p.Size() * anchorAtPivot;
}

void RectTransform::WriteTransform() {
    Transform* t = transform();
    if (!t) return;
    if (Canvas* canvas = driver_.Get(); canvas && canvas->IsRootCanvas()) {
        canvas->DriveRect(*this);
        return;
    }
    const glm::vec2 at = AnchorReference() + anchoredPosition_;
    glm::vec3 local = t->LocalPosition();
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
    RefreshNow();
    WriteTransform();
    SyncChildrenOf(*transform());
}

void RectTransform::ForceUpdateRectTransforms() { SyncTree(); }

void RectTransform::SyncChain() const {
    std::vector<RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->ParentRect()) chain.push_back(const_cast<RectTransform*>(r));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->RefreshNow();
        (*it)->WriteTransform();
    }
}

void RectTransform::SetLayoutValues(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                                    glm::vec2 sizeDelta) {
    RefreshNow();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
}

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
    anchoredPosition_ += offset * pivot_;
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RefreshNow();
    const int i = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().Size()[i] : 0.0f;
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SyncTree();
}

Rect RectTransform::GetRect() const {
    if (Canvas* canvas = driver_.Get(); canvas && canvas->IsRootCanvas()) canvas->DriveRect(const_cast<RectTransform&>(*this));
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->GetRect().Size() : glm::vec2(0.0f);
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f),
            glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const Transform* t = transform();
    for (glm::vec3& c : corners) c = t->TransformPoint(c);
    return corners;
}

std::array<glm::vec2, 4> RectTransform::GetCanvasCorners() const {
    const std::array<glm::vec3, 4> world = GetWorldCorners();
    std::array<glm::vec2, 4> out{};
    const Canvas* canvas = RootCanvas();
    const RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    for (int i = 0; i < 4; ++i) {
        if (canvasRect) {
            // Canvas local space has its origin at the canvas pivot (its centre).
            const glm::vec3 local = canvasRect->transform()->InverseTransformPoint(world[i]);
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
    SyncChain();
    const glm::vec3 local = transform()->InverseTransformPoint(glm::vec3(screenPixels, 0.0f));
    return GetRect().Contains(glm::vec2(local));
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform()->Parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* go = gameObject(); go; go = go->Parent())
        if (auto* c = go->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace engine::ui
