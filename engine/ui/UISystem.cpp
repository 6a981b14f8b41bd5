/*
 * Keeps the canvases laid out, flattens them into a draw list and turns pointer events into clicks
 * and drags. Components register themselves here, and UpdateLayout records in _laidOut what it was
 * made from, so that LayoutIfDirty can skip a layout when nothing has changed. Drawing and hit
 * testing both go through WalkGraphics and so agree on order and masks; hit tests reverse the
 * result to put the topmost graphic first. A pointer's press is resolved once, at PointerDown, and
 * then kept in _pointers by id until PointerUp removes it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace engine::ui {
namespace {

// Climbs from the hit graphic's own object towards the root, so an icon or label inside a button
// resolves to that button. A disabled button is passed over in favour of one higher up. One that
// is merely not interactable still matches, and so takes the press away from its parents.
Button* NearestButton(Graphic* hit) {
    for (GameObject* go = hit ? hit->gameObject() : nullptr; go; go = go->Parent())
        for (Button* b : go->GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

// The same climb as NearestButton, but independent of it: a finger on a button inside a scrolled
// page finds both, and PointerMove later decides between them.
HorizontalScrollSnap* NearestScrollSnap(Graphic* hit) {
    for (GameObject* go = hit ? hit->gameObject() : nullptr; go; go = go->Parent())
        if (auto* s = go->GetComponent<HorizontalScrollSnap>(); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

template <class T>
void Forget(std::vector<Ref<T>>& list, T& item) {
    // Dead references go as well, so each registration also compacts the list. Registering an item
    // twice leaves one entry, at the end.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// Bumped by every change of rect values anywhere. Process-wide: several engines at once merely
// share invalidations (an extra layout, never a stale one).
uint64_t g_rectVersion = 1;

}  // namespace

void UISystem::MarkLayoutDirty() {
    ++g_rectVersion;
}

uint64_t UISystem::RectVersion() {
    return g_rectVersion;
}

// Parents before children, children in sibling order, inactive objects skipped. visit(graphic,
// its rect, the masks above it, the enabled Mask on its own object or nullptr).
template <class F>
void UISystem::WalkGraphics(GameObject& go, MaskStack& masks, F& visit) {
    // An inactive object ends the walk for its whole subtree.
    if (!go.ActiveInHierarchy()) return;
    engine::ui::RectTransform* rect = RectTransform::Of(go);
    Mask* mask = nullptr;
    if (rect) {
        mask = rect->_parts.mask;
        // A disabled mask is treated as absent: it does not clip the children and is not handed to
        // visit.
        if (mask && !mask->IsEnabled()) mask = nullptr;
        if (Graphic* graphic = rect->_parts.graphic; graphic && graphic->IsEnabled())
            visit(*graphic, *rect, masks, mask);
    }
    // Pushed only after the object's own graphic was visited, so a mask limits its descendants and
    // not itself. The pop below must match this push, or the siblings that follow would be clipped
    // too.
    if (mask) masks.push_back(rect);
    Transform* t = go.transform();
    for (int i = 0; i < t->ChildCount(); ++i) WalkGraphics(*t->GetChild(i)->gameObject(), masks, visit);
    if (mask) masks.pop_back();
}

UISystem::UISystem(engine::Engine& engine) : _engine(engine) {
    // Fingers learn at their press whether they started over UI (see the header). The query
    // lives as long as this system, which lives as long as the engine.
    engine.GetSystem<InputSystem>().SetPointerOverUIQuery([this](glm::vec2 p) { return IsPointerOverUI(p); });
}

UISystem::~UISystem() = default;

void UISystem::RegisterCanvas(engine::ui::Canvas& canvas) {
    // Registering again moves the canvas to the end, which matters because canvases of equal
    // sorting order are drawn in list order.
    Forget(_canvases, canvas);
    _canvases.emplace_back(&canvas);
}

void UISystem::UnregisterCanvas(engine::ui::Canvas& canvas) {
    Forget(_canvases, canvas);
}

void UISystem::RegisterButton(Button& button) {
    Forget(_buttons, button);
    _buttons.emplace_back(&button);
}

void UISystem::UnregisterButton(Button& button) {
    Forget(_buttons, button);
}

void UISystem::RegisterGrid(GridLayoutGroup& grid) {
    Forget(_grids, grid);
    _grids.emplace_back(&grid);
}

void UISystem::UnregisterGrid(GridLayoutGroup& grid) {
    Forget(_grids, grid);
}

bool UISystem::LayoutDirty() const {
    if (_laidOut.rectVersion != g_rectVersion || _laidOut.structureVersion != _engine.StructureVersion())
        return true;
    const engine::Screen& screen = _engine.Screen();
    if (_laidOut.screen != glm::ivec2(screen.width, screen.height)) return true;
    // The sizes must match before the loop below may index scales by canvas.
    if (_laidOut.scales.size() != _canvases.size()) return true;
    for (size_t i = 0; i < _canvases.size(); ++i) {
        const engine::ui::Canvas* c = _canvases[i].Get();
        // A destroyed canvas counts as scale 0, the value UpdateLayout stores for it. It therefore
        // causes one new layout and not one at every check.
        if ((c ? c->ScaleFactor() : 0.0f) != _laidOut.scales[i]) return true;
    }
    for (const Ref<GridLayoutGroup>& r : _grids)
        if (const GridLayoutGroup* grid = r.Get(); grid && grid->SettingsChanged()) return true;
    return false;
}

void UISystem::LayoutIfDirty() {
    if (LayoutDirty()) UpdateLayout();
}

std::vector<engine::ui::Canvas*> UISystem::Canvases() const {
    std::vector<engine::ui::Canvas*> out;
    Canvases(out);
    return out;
}

// Keeps the active root canvases only. Registered as A (order 0), B (order 5), C (order 0), they
// come out as A, C, B.
void UISystem::Canvases(std::vector<engine::ui::Canvas*>& out) const {
    out.clear();
    for (const Ref<engine::ui::Canvas>& r : _canvases)
        if (engine::ui::Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            // Insertion by sorting order, after equals (stable, and no temporary buffer: a scene
            // has a handful of canvases).
            auto at =
                std::upper_bound(out.begin(), out.end(), c, [](engine::ui::Canvas* a, engine::ui::Canvas* b) {
                    return a->sortingOrder < b->sortingOrder;
                });
            out.insert(at, c);
        }
}

void UISystem::UpdateLayout() {
    ++_layoutPasses;
    Canvases(_layoutCanvases);
    RectTransform::BeginLayoutPass();
    std::vector<GameObject*>& stack = _layoutStack;
    for (engine::ui::Canvas* canvas : _layoutCanvases) {
        // Top-down: a node's own rect is current before its layout group places the children,
        // and the children write their Transforms after that.
        stack.clear();
        // An explicit stack replaces recursion; it is empty again when the canvas's whole tree is
        // done.
        stack.push_back(canvas->gameObject());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (engine::ui::RectTransform* rect = RectTransform::Of(*go)) {
                rect->RefreshNow();
                rect->WriteTransform();
                // Only the layout groups are skipped on an inactive object. Its rect and Transform
                // are still updated, and its children are still visited.
                if (go->ActiveInHierarchy()) {
                    if (GridLayoutGroup* grid = rect->_parts.grid; grid && grid->IsEnabled())
                        grid->ApplyLayout();
                    if (HorizontalScrollSnap* snap = rect->_parts.snap; snap && snap->IsEnabled())
                        snap->LayoutPages(false);
                }
            }
            Transform* t = go->transform();
            // Pushed last to first, so the first child is popped first and its subtree is finished
            // before the next sibling starts.
            for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i)->gameObject());
        }
    }
    RectTransform::EndLayoutPass();
    // What this layout was made from; the rect changes the layout made itself are part of it.
    _laidOut.rectVersion = g_rectVersion;
    _laidOut.structureVersion = _engine.StructureVersion();
    _laidOut.screen = {_engine.Screen().width, _engine.Screen().height};
    _laidOut.scales.clear();
    // One entry for each registered canvas, including disabled and destroyed ones, because
    // LayoutDirty compares by index.
    for (const Ref<engine::ui::Canvas>& r : _canvases) _laidOut.scales.push_back(r ? r->ScaleFactor() : 0.0f);
    // Covers every registered grid, even one this pass did not reach, because LayoutDirty asks
    // them all.
    for (const Ref<GridLayoutGroup>& r : _grids)
        if (GridLayoutGroup* grid = r.Get()) grid->NoteSettingsLaidOut();
}

void UISystem::Late() {
    LayoutIfDirty();
    const float dt = _engine.Time().unscaledDeltaTime;
    // Indexing with a fresh size check keeps the loop in bounds even if the list changes during an
    // update.
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (Button* b = _buttons[i].Get()) b->UpdateTint(dt, false);
    std::erase_if(_buttons, [](const Ref<Button>& r) { return !r; });
    // Dropping a dead canvas makes the list shorter than _laidOut.scales, so the next LayoutDirty
    // reports true.
    std::erase_if(_canvases, [](const Ref<engine::ui::Canvas>& r) { return !r; });
    std::erase_if(_grids, [](const Ref<GridLayoutGroup>& r) { return !r; });
    _drawListStale = true;
}

// Builds at most once per Late. Changes made after the first request show up only after the next
// Late, and the returned reference is to a member that is then refilled in place.
const UIDrawList& UISystem::DrawList() {
    if (_drawListStale) {
        _drawListStale = false;
        BuildDrawList();
    }
    return _drawList;
}

void UISystem::BuildDrawList() {
    _drawList.items.clear();
    _drawList.screenSize = {_engine.Screen().width, _engine.Screen().height};
    _drawList.frame = _engine.Time().frameCount;
    MaskStack masks;
    for (engine::ui::Canvas* canvas : Canvases()) {
        const float scale = canvas->ScaleFactor();
        const int order = canvas->sortingOrder;
        // World to canvas units (origin at the canvas's lower-left corner), once per canvas.
        const engine::ui::RectTransform* canvasRect = canvas->RectTransform();
        // The inverse matrix takes world points into the canvas's local space, and the translation
        // then moves the rect's lower-left corner to zero. For an 800 x 600 canvas with its pivot
        // in the centre, Min is (-400, -300), so local (0, 0) becomes (400, 300).
        const glm::mat4 toCanvas =
            glm::translate(glm::mat4(1.0f), glm::vec3(-canvasRect->GetRect().Min(), 0.0f)) *
            glm::inverse(canvasRect->transform()->LocalToWorldMatrix());
        auto corners = [&](const engine::ui::RectTransform& r) {
            std::array<glm::vec2, 4> out{};
            const std::array<glm::vec3, 4> world = r.WorldCornersNow();
            for (size_t i = 0; i < 4; ++i) out[i] = glm::vec2(toCanvas * glm::vec4(world[i], 1.0f));
            return out;
        };
        // The axis-aligned box around the four corners. For a rotated mask it is larger than the
        // mask itself: a 100 x 100 square turned by 45 degrees gives a box of about 141 x 141.
        auto bounds = [&](const engine::ui::RectTransform& r) {
            const std::array<glm::vec2, 4> c = corners(r);
            glm::vec2 lo = c[0], hi = c[0];
            for (const glm::vec2& p : c) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            return Rect::MinMax(lo, hi);
        };
        auto visit = [&](Graphic& g, const engine::ui::RectTransform& rect, const MaskStack& above,
                         const Mask* own) {
            // Hides only the mask's own graphic; the walk still goes on to the children.
            if (own && !own->showMaskGraphic) return;
            const Color color = g.DrawColor();
            if (color.a <= 0.0f) return;  // fully transparent: nothing to draw (it may still be hit)
            UIDrawItem item;
            if (auto* text = dynamic_cast<TextGraphic*>(&g)) {
                if (text->text.empty()) return;
                item.kind = UIDrawKind::Text;
                item.text = text->text;
                item.font = text->font;
                item.fontName = text->fontName;
                item.fontSize = text->fontSize;
                item.alignment = text->alignment;
            } else if (auto* image = dynamic_cast<Image*>(&g)) {
                item.texture = image->sprite;
                item.spriteName = image->spriteName;
            }
            item.corners = corners(rect);
            item.color = color;
            if (g.IsMaskable() && !above.empty()) {
                item.clipped = true;
                // Starts from the outermost mask and narrows with each inner one: x ranges 0 to
                // 100 and 50 to 150 leave 50 to 100.
                item.scissor = bounds(*above.front());
                for (size_t i = 1; i < above.size(); ++i)
                    item.scissor = item.scissor.Intersect(bounds(*above[i]));
            }
            item.scaleFactor = scale;
            item.sortingOrder = order;
            item.graphic = &g;
            if (auto* text = dynamic_cast<TextGraphic*>(&g); text && text->outlineColor.a > 0.0f) {
                // The outline: eight copies in the outline colour around the text, drawn first.
                const float d = std::max(text->outlineWidth, 0.0f), k = 0.7071f * d;
                const glm::vec2 around[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
                Color outline = text->outlineColor;
                // The alphas multiply: an outline of 0.8 on text faded to 0.5 is drawn at 0.4.
                outline.a *= color.a;
                for (const glm::vec2& shift : around) {
                    // Copied from the finished item, so clipping, font and scale are the same and
                    // only corners and colour differ. The item itself may be moved only after this
                    // loop.
                    UIDrawItem copy = item;
                    for (glm::vec2& c : copy.corners) c += shift;
                    copy.color = outline;
                    _drawList.items.push_back(std::move(copy));
                }
            }
            _drawList.items.push_back(std::move(item));
        };
        WalkGraphics(*canvas->gameObject(), masks, visit);
    }
}

std::vector<Graphic*> UISystem::RaycastAll(glm::vec2 p) {
    // Bring every rect and Transform up to date when something changed since the last layout,
    // then test against the Transforms.
    LayoutIfDirty();
    std::vector<Graphic*> hits;
    MaskStack masks;
    for (engine::ui::Canvas* canvas : Canvases()) {
        auto visit = [&](Graphic& g, const engine::ui::RectTransform& rect, const MaskStack& above,
                         const Mask*) {
            // The own mask is ignored here, so a graphic hidden by showMaskGraphic can still be
            // hit.
            if (!g.IsRaycastable() || !rect.ContainsWorldPointNow(p)) return;
            for (const engine::ui::RectTransform* m : above)
                if (!m->ContainsWorldPointNow(p)) return;
            hits.push_back(&g);
        };
        WalkGraphics(*canvas->gameObject(), masks, visit);
    }
    // The walk collects in draw order, where later graphics cover earlier ones.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* UISystem::RaycastTop(glm::vec2 p) {
    std::vector<Graphic*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

void UISystem::TouchDispatch() {
    auto* input = _engine.FindSystem<InputSystem>();
    if (!input) return;
    // Copy: a click handler may do anything, including touching the input system.
    const std::vector<Finger*> fingers = input->ActiveFingers();
    for (Finger* f : fingers) {
        const int id = f->Index();
        if (f->IsDown()) {
            PointerDown(id, f->ScreenPosition());
        } else if (f->IsUp()) {
            PointerUp(id, f->ScreenPosition());
        } else if (f->ScreenDelta() != glm::vec2(0.0f)) {
            PointerMove(id, f->ScreenPosition());
        }
    }
}

void UISystem::PointerDown(int pointer, glm::vec2 p) {
    if (auto it = _pointers.find(pointer); it != _pointers.end()) {
        ReleasePress(it->second);  // a lost release: forget the old press
        _pointers.erase(it);
    }
    Pointer ptr;
    ptr.downAt = p;
    Graphic* hit = RaycastTop(p);
    ptr.press = NearestButton(hit);
    ptr.drag = NearestScrollSnap(hit);
    // pressCounted remembers that this pointer raised the count, so ReleasePress takes back
    // exactly that, even if the button stops being interactable meanwhile. As it is a count, two
    // fingers on one button keep it pressed until both are gone.
    if (Button* b = ptr.press.Get(); b && b->IsInteractable()) {
        ++b->_pressCount;
        ptr.pressCounted = true;
    }
    // Stored even when nothing was hit; later moves of that pointer then find no scroll control,
    // and its release finds no button.
    _pointers[pointer] = ptr;
}

void UISystem::PointerMove(int pointer, glm::vec2 p) {
    auto it = _pointers.find(pointer);
    if (it == _pointers.end()) return;
    Pointer& ptr = it->second;
    HorizontalScrollSnap* snap = ptr.drag.Get();
    // The threshold is measured from the press point and includes equality: with 10 pixels, going
    // from (100, 100) to (106, 108) is a distance of exactly 10 and starts the drag.
    if (!ptr.dragging && snap && snap->IsActiveAndEnabled() &&
        glm::distance(p, ptr.downAt) >= _settings.dragThresholdPixels) {
        // The count must be released before the reference is reset, or the button would stay
        // pressed.
        ReleasePress(ptr);
        ptr.press.Reset();
        ptr.dragging = true;
        // The drag starts at the press point, and the Drag call below passes the current point in
        // the same event.
        snap->BeginDrag(ptr.downAt);
    }
    if (ptr.dragging && snap) snap->Drag(p);
}

void UISystem::PointerUp(int pointer, glm::vec2 p) {
    // Handles the final position first, so a quick flick that crosses the threshold only at its
    // release still becomes a drag and not a click.
    PointerMove(pointer, p);
    auto it = _pointers.find(pointer);
    if (it == _pointers.end()) return;
    // Copied and erased before EndDrag or Click runs, since either may lead back into the pointer
    // methods and change _pointers.
    Pointer ptr = it->second;
    _pointers.erase(it);
    if (ptr.dragging) {
        if (HorizontalScrollSnap* snap = ptr.drag.Get()) snap->EndDrag(p);
        // A drag never clicks, even when its scroll control has been destroyed.
        return;
    }
    Button* pressed = ptr.press.Get();
    // Released before the click, so the handler runs with this press no longer counted.
    ReleasePress(ptr);
    // Tests again at the release point: sliding off the button cancels the click, while moving
    // from its icon to its label does not. The null check matters because NearestButton also
    // returns null over empty space.
    if (pressed && NearestButton(RaycastTop(p)) == pressed) pressed->Click();
}

// Clearing the flag makes a second call do nothing, so a press that turned into a drag is not
// counted down twice.
void UISystem::ReleasePress(Pointer& ptr) {
    if (Button* b = ptr.press.Get(); b && ptr.pressCounted) b->_pressCount = std::max(0, b->_pressCount - 1);
    ptr.pressCounted = false;
}

bool IsPointerOverUI(glm::vec2 screenPixels) {
    engine::Engine* e = Engine::CurrentOrNull();
    UISystem* ui = e ? e->FindSystem<UISystem>() : nullptr;
    // The member function goes through RaycastAll, so this query can run a layout.
    return ui && ui->IsPointerOverUI(screenPixels);
}

}  // namespace engine::ui
