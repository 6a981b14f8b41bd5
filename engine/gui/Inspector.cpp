/*
 * Selects live objects, edits their reflected fields through JSON, and undoes or saves those
 * edits. SetField reads the old value with GetField, lets Apply write the new one, then records
 * the edit in _undo and the field in _unsaved. Undo feeds the old value back through Apply, and
 * Save hands _unsaved to an OverrideWriter. Components are held as Ref, so entries whose component
 * is gone can be noticed and skipped or dropped.
 */
#include "engine/gui/Inspector.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileRefCodec.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Selectable.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueJson.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Live values in file form: references as handles (or template prototypes), assets by path.
class LiveCodec : public FileRefCodec {
public:
    explicit LiveCodec(AssetDatabase& db) : FileRefCodec(&db) { SetHandlesAllowed(true); }
};

bool IsTransformField(const std::string& field) {
    return field == "position" || field == "rotation" || field == "scale";
}

}  // namespace

Inspector::Inspector(engine::Engine& engine) : _engine(engine) {}

Json Inspector::RefHandle(const Object* target) {
    if (!target) return nullptr;
    return Json::object({{"handle", Json::array({target->HandleIndex(), target->HandleGeneration()})}});
}

void Inspector::FollowSelection() {
    // While the selection lives, its path is refreshed on each call, so the path is current when
    // the object disappears and the search below needs it.
    if (GameObject* go = _selected.Get()) {
        _selectedPath = ObjectPath(*go);
        return;
    }
    if (_selectedPath.empty()) return;
    // Rebuilt (hot reload): the object now at that place, if any.
    for (GameObject* root : _engine.ActiveScene().RootObjects()) {
        const std::string name = root->Name();
        if (_selectedPath == name) {
            _selected = root;
            return;
        }
        // The added slash keeps a root named "Lev" from matching "Level/Cradle". For root "Level"
        // the prefix is 6 characters long, so Find gets "Cradle". A root without that child is
        // passed over and the next root is tried.
        if (_selectedPath.rfind(name + "/", 0) == 0)
            if (Transform* t = root->transform()->Find(_selectedPath.substr(name.size() + 1))) {
                _selected = t->gameObject();
                return;
            }
    }
}

GameObject* Inspector::PickAt(glm::vec2 screenPixels) {
    // The topmost UI element that shows something there (an invisible catcher of taps, such as
    // a screen's "tap to start" area, would hide the whole scene).
    if (auto* ui = _engine.FindSystem<ui::UISystem>())
        for (ui::Graphic* g : ui->RaycastAll(screenPixels))
            if (g->DrawColor().a > 0.01f) return g->gameObject();
    std::vector<Camera*> cameras = Camera::AllCameras();
    // The main camera first (the one the player looks through), then the others.
    if (Camera* main = Camera::Main()) {
        // Taken out before it is put in front, so it is not tried twice.
        std::erase(cameras, main);
        cameras.insert(cameras.begin(), main);
    }
    InputSystem& input = _engine.GetSystem<InputSystem>();
    for (Camera* cam : cameras) {
        PickHit hit;
        // The first camera with a hit decides; a nearer object seen by a later camera is not
        // considered.
        if (!input.Pick(cam->ScreenPointToRay(screenPixels), cam->farClipPlane, -1, hit) || !hit.object) continue;
        if (auto* s = hit.object->GetComponentInParent<Selectable>()) return s->gameObject();
        return hit.object;
    }
    return nullptr;
}

Json Inspector::GetField(const Component& component, const std::string& field) const {
    LiveCodec codec(_engine.GetSystem<AssetDatabase>());
    if (const auto* t = dynamic_cast<const Transform*>(&component)) {
        if (field == "position") return WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalPosition(), codec);
        if (field == "scale") return WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalScale(), codec);
        if (field == "rotation") {
            const glm::quat q = t->LocalRotation();
            return WriteValue(ValueTypeOf<glm::quat>(), &q, codec);
        }
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Global().TypeOf(component);
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return nullptr;
    return WriteValue(f->Type(), f->Address(type->InstanceOf(component)), codec);
}

bool Inspector::Apply(Component& component, const std::string& field, const Json& value, std::string& error) {
    LiveCodec codec(_engine.GetSystem<AssetDatabase>());
    ValueError ve;
    if (auto* t = dynamic_cast<Transform*>(&component)) {
        if (field == "rotation") {
            // Read into a local copy, so a value that does not fit leaves the transform untouched.
            glm::quat q = t->LocalRotation();
            if (!ReadValue(ValueTypeOf<glm::quat>(), &q, value, codec, ve)) {
                error = ve.message;
                return false;
            }
            t->SetLocalRotation(q);
            return true;
        }
        if (!IsTransformField(field)) {
            error = fmt::format("a transform has no '{}'", field);
            return false;
        }
        // Rotation and unknown names have already returned, so the field is position or scale
        // here.
        glm::vec3 v = field == "position" ? t->LocalPosition() : t->LocalScale();
        if (!ReadValue(ValueTypeOf<glm::vec3>(), &v, value, codec, ve)) {
            error = ve.message;
            return false;
        }
        if (field == "position")
            t->SetLocalPosition(v);
        else
            t->SetLocalScale(v);
        return true;
    }
    const TypeInfo* type = TypeRegistry::Global().TypeOf(component);
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    // A class-wide field gets the same refusal as an unknown one.
    if (!f || f->IsClassWide()) {
        error = fmt::format("{} has no field '{}'", component.TypeName(), field);
        return false;
    }
    // Read into the field through a JSON object of that one field, so a value that does not fit
    // leaves the field as it was (ReadFields may write part of a list before it fails).
    const Json before = GetField(component, field);
    Json fields = Json::object({{field, value}});
    if (!ReadFields(*type, type->InstanceOf(component), fields, codec, ve)) {
        error = ve.field.empty() ? ve.message : fmt::format("{}: {}", ve.field, ve.message);
        // If writing the old value back fails too, that second error is dropped and the caller
        // sees the first one.
        Json restore = Json::object({{field, before}});
        ValueError ignored;
        ReadFields(*type, type->InstanceOf(component), restore, codec, ignored);
        return false;
    }
    return true;
}

bool Inspector::SetField(Component& component, const std::string& field, const Json& value, std::string& error,
                         bool mergeWithLast) {
    // Must be read before Apply overwrites it; a failed Apply records neither an undo step nor an
    // unsaved field.
    const Json before = GetField(component, field);
    if (!Apply(component, field, value, error)) return false;
    const Ref<Component> ref(&component);
    // Merging keeps the older step and its before value. Setting a field from 1 to 2, then to 3
    // with mergeWithLast, leaves one step with before 1, so one Undo returns to 1. Only the latest
    // step is compared, so an edit of another field in between starts a new step.
    const bool merged = mergeWithLast && !_undo.empty() && _undo.back().component == ref && _undo.back().field == field;
    if (!merged) _undo.push_back(Edit{ref, field, before});
    MarkUnsaved(component, field);
    return true;
}

void Inspector::MarkUnsaved(Component& component, const std::string& field) {
    const Ref<Component> ref(&component);
    for (const FieldChange& c : _unsaved)
        if (c.component == ref && c.field == field) return;
    _unsaved.push_back(FieldChange{ref, field});
}

bool Inspector::Undo() {
    while (!_undo.empty()) {
        // The step is taken off before it is applied, so a step that fails is not tried again by
        // the next Undo. Apply is called rather than SetField, which would push a new step and
        // make repeated Undo calls swing between two values.
        Edit edit = std::move(_undo.back());
        _undo.pop_back();
        Component* c = edit.component.Get();
        if (!c) continue;  // its object is gone (a rebuilt level): nothing to undo there
        std::string error;
        if (!Apply(*c, edit.field, edit.before, error)) {
            Log::Warning(fmt::format("Inspector: undo of {}.{} failed: {}", c->TypeName(), edit.field, error));
            return false;
        }
        return true;
    }
    return false;
}

SaveResult Inspector::Save() {
    OverrideWriter writer(_engine.GetSystem<AssetDatabase>());
    // Fields of destroyed components are dropped first, so the writer receives only changes whose
    // component still exists.
    std::erase_if(_unsaved, [](const FieldChange& c) { return !c.component; });
    _lastSave = writer.Save(_unsaved);
    for (const std::string& e : _lastSave.errors) Log::Error(fmt::format("Inspector: not saved: {}", e));
    for (const std::string& f : _lastSave.files) Log::Info(fmt::format("Inspector: saved {}", f));
    // After any error the whole list is kept, so the next Save passes those changes to the writer
    // again.
    if (_lastSave.errors.empty()) _unsaved.clear();
    return _lastSave;
}

}  // namespace engine
