/*
 * Draws the inspector window once per frame from an ImGui pass and turns widget input into edits
 * of the running scene. Values travel as JSON: DrawSelection gets a field from the Inspector,
 * ValueWidgets edits that copy and reports whether it changed, and only then does SetField hand it
 * back. The selection lives in the Inspector, so the tree, the parent and child buttons and a pick
 * in the view all steer the same one. Draw also records the panel's rectangle for Covers, and
 * _message carries the outcome of the last action to the next drawing.
 */
#include "engine/platform/InspectorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/Inspector.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine::platform {
namespace {

using Json = nlohmann::ordered_json;

constexpr size_t MAX_CANDIDATES = 400;  // objects listed in a reference's menu

// The text shown for a reference: a component reads as its object's name and type, such as "Door
// (Light)", since the type alone would not tell which object it sits on.
std::string ObjectLabel(const Object* o) {
    if (!o) return "(none)";
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return go->Name();
    if (const auto* c = dynamic_cast<const Component*>(o)) return c->gameObject()->Name() + " (" + c->TypeName() + ")";
    if (const auto* a = dynamic_cast<const Asset*>(o)) return a->Path();
    return "?";
}

// Turns {"handle": [a, b]} back into the live object. The shape is checked first because reading a
// missing key of a const JSON object is undefined; null, a template reference or a wrong length
// gives nullptr.
Object* FromHandle(const Json& v) {
    if (!v.is_object() || !v.contains("handle") || !v["handle"].is_array() || v["handle"].size() != 2) return nullptr;
    return Object::Resolve(v["handle"][0].get<uint32_t>(), v["handle"][1].get<uint32_t>());
}

// Every live object and component of the scene a reference of this type may point at.
void Candidates(Scene& scene, const ValueType& type, std::vector<Object*>& out) {
    for (GameObject* root : scene.RootObjects())
        root->VisitHierarchy(true, [&](GameObject& go) {
            // The limit is tested once per object, before its components, so the list can end
            // slightly above it: at 399 entries, an object accepted with three components makes
            // 403.
            if (out.size() >= MAX_CANDIDATES) return false;
            if (type.accepts && type.accepts(&go)) out.push_back(&go);
            for (const auto& c : go.Components())
                if (type.accepts && type.accepts(c.get())) out.push_back(c.get());
            return true;
        });
}

// Edits a value in its file form with the widget of its kind; true when it changed.
class ValueWidgets {
public:
    explicit ValueWidgets(Scene& scene) : _scene(scene) {}

    // Picks the widget by the value's kind. A value of an unexpected JSON type is shown as a
    // default (false, 0, white) and, for these simple kinds, v is written only when the widget
    // reports an edit, so merely looking at a field changes nothing. Records and lists come back
    // here for each of their parts.
    bool Draw(const char* label, const ValueType& type, Json& v) {
        switch (type.kind) {
            case FieldKind::Bool: {
                bool b = v.is_boolean() && v.get<bool>();
                if (!ImGui::Checkbox(label, &b)) return false;
                v = b;
                return true;
            }
            case FieldKind::Int: {
                int i = v.is_number() ? v.get<int>() : 0;
                if (!ImGui::DragInt(label, &i)) return false;
                v = i;
                return true;
            }
            case FieldKind::Float:
            case FieldKind::Double: {
                // ImGui::DragFloat works on a float, so a double is narrowed for editing; an
                // untouched one keeps its full precision because v is left alone.
                float f = v.is_number() ? v.get<float>() : 0.0f;
                // Equal minimum and maximum (0, 0) mean no limits to ImGui.
                if (!ImGui::DragFloat(label, &f, 0.05f, 0.0f, 0.0f, "%.3f")) return false;
                v = static_cast<double>(f);
                return true;
            }
            case FieldKind::String:
                return Text(label, v, false);
            case FieldKind::AssetRef:
                return Text(label, v, true);
            case FieldKind::Enum:
                return Enum(label, type, v);
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4:
            case FieldKind::Quat: {
                // A quaternion is edited as three numbers in its file form, not four, and drags in
                // steps of 1 instead of 0.05.
                const int n = type.kind == FieldKind::Vec2 ? 2 : type.kind == FieldKind::Vec4 ? 4 : 3;
                float a[4] = {0, 0, 0, 0};
                // Missing elements stay 0: [1, 2] for a Vec3 is shown as 1, 2, 0. Extra ones are
                // not read, which keeps the index inside a.
                for (int k = 0; k < n && v.is_array() && k < static_cast<int>(v.size()); ++k) a[k] = v[k].get<float>();
                const bool changed = n == 2   ? ImGui::DragFloat2(label, a, 0.05f)
                                     : n == 3 ? ImGui::DragFloat3(label, a, type.kind == FieldKind::Quat ? 1.0f : 0.05f)
                                              : ImGui::DragFloat4(label, a, 0.05f);
                if (!changed) return false;
                v = Json::array();
                for (int k = 0; k < n; ++k) v.push_back(static_cast<double>(a[k]));
                return true;
            }
            case FieldKind::Color: {
                // Starts as opaque white, so a colour stored with three numbers keeps an alpha of
                // 1.
                float c[4] = {1, 1, 1, 1};
                for (int k = 0; k < 4 && v.is_array() && k < static_cast<int>(v.size()); ++k) c[k] = v[k].get<float>();
                if (!ImGui::ColorEdit4(label, c)) return false;
                v = Json::array({c[0], c[1], c[2], c[3]});
                return true;
            }
            case FieldKind::ObjectRef:
                return Reference(label, type, v);
            case FieldKind::Record:
                return Record(label, type, v);
            case FieldKind::List:
            case FieldKind::Array:
                return List(label, type, v);
            case FieldKind::Event:
                ImGui::TextDisabled("%s: %zu calls (edit in the file)", label, v.is_array() ? v.size() : size_t{0});
                return false;
        }
        return false;
    }

private:
    bool Text(const char* label, Json& v, bool asset) {
        char buffer[512] = {};
        const std::string now = v.is_string() ? v.get<std::string>() : "";
        // Copies at most 511 bytes into the zeroed buffer, so the last byte stays 0 and the text
        // is terminated even when strncpy fills the rest.
        std::strncpy(buffer, now.c_str(), sizeof buffer - 1);
        // Assets are looked up when the path is complete (Enter), strings change with every key.
        const ImGuiInputTextFlags flags = asset ? ImGuiInputTextFlags_EnterReturnsTrue : 0;
        if (!ImGui::InputText(label, buffer, sizeof buffer, flags)) return false;
        // A cleared asset path means no asset and is stored as null; a cleared string stays an
        // empty string.
        if (asset && buffer[0] == '\0')
            v = nullptr;
        else
            v = std::string(buffer);
        return true;
    }

    bool Enum(const char* label, const ValueType& type, Json& v) {
        const TypeInfo* e = TypeRegistry::Global().Find(type.targetType);
        if (!e) return false;
        // A value stored as something other than a name is shown as its JSON text, so 3 appears as
        // "3". Choosing an entry stores the entry's name.
        const std::string now = v.is_string() ? v.get<std::string>() : v.dump();
        bool changed = false;
        if (ImGui::BeginCombo(label, now.c_str())) {
            for (const auto& [name, value] : e->EnumValues())
                if (ImGui::Selectable(name.c_str(), name == now)) {
                    v = name;
                    changed = true;
                }
            ImGui::EndCombo();
        }
        return changed;
    }

    // Shows one of three states: a live object by its label, a reference into a template by the
    // template's name, or "(none)". Choosing an entry replaces the whole value, with null or with
    // a handle that FromHandle can read.
    bool Reference(const char* label, const ValueType& type, Json& v) {
        Object* now = FromHandle(v);
        std::string shown = now ? ObjectLabel(now) : v.is_object() && v.contains("template")
                                                         ? "template " + v["template"].get<std::string>()
                                                         : "(none)";
        bool changed = false;
        if (ImGui::BeginCombo(label, shown.c_str())) {
            if (ImGui::Selectable("(none)", now == nullptr)) {
                v = nullptr;
                changed = true;
            }
            // Gathered only while the menu is open, so the walk over the whole scene is not paid
            // for by each closed reference field in each frame.
            std::vector<Object*> candidates;
            Candidates(_scene, type, candidates);
            for (Object* o : candidates) {
                // ImGui derives a widget's identity from its label; the pointer keeps two objects
                // with the same name apart.
                ImGui::PushID(o);
                if (ImGui::Selectable(ObjectLabel(o).c_str(), o == now)) {
                    v = Inspector::RefHandle(o);
                    changed = true;
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        return changed;
    }

    bool Record(const char* label, const ValueType& type, Json& v) {
        const TypeInfo* r = TypeRegistry::Global().Find(type.targetType);
        if (!r || !ImGui::TreeNode(label)) return false;
        bool changed = false;
        // Indexing by name needs an object: on a number or a string it would throw.
        if (!v.is_object()) v = Json::object();
        for (const FieldInfo& f : r->Fields()) {
            if (f.IsClassWide()) continue;
            // A missing field is added here as null, and its widget then starts from the default
            // of its kind.
            Json& inner = v[f.Name()];
            // Draw stands before the || so that it runs even after an earlier field changed; the
            // other way round, the remaining widgets would vanish for that frame.
            changed = Draw(f.Name().c_str(), f.Type(), inner) || changed;
        }
        ImGui::TreePop();
        return changed;
    }

    bool List(const char* label, const ValueType& type, Json& v) {
        if (!v.is_array()) v = Json::array();
        // ImGui takes the identity from the part after "###". "points [3]" can become "points [4]"
        // and the node stays unfolded.
        const std::string title = fmt::format("{} [{}]###{}", label, v.size(), label);
        if (!ImGui::TreeNode(title.c_str())) return false;
        bool changed = false;
        for (size_t k = 0; k < v.size(); ++k) {
            ImGui::PushID(static_cast<int>(k));
            changed = Draw(fmt::format("[{}]", k).c_str(), *type.element, v[k]) || changed;
            ImGui::PopID();
        }
        // Only a List can grow or shrink; an Array keeps its length and offers its elements alone.
        if (type.kind == FieldKind::List) {
            if (ImGui::SmallButton("+")) {
                // A new element starts as a copy of the last one, or as null in an empty list,
                // which the element's widget shows as its default.
                v.push_back(v.empty() ? Json(nullptr) : v.back());
                changed = true;
            }
            ImGui::SameLine();
            // The empty test comes first: it hides the button and keeps size() - 1 from wrapping
            // around.
            if (!v.empty() && ImGui::SmallButton("-")) {
                v.erase(v.size() - 1);
                changed = true;
            }
        }
        ImGui::TreePop();
        return changed;
    }

    Scene& _scene;
};

}  // namespace

InspectorPanel::InspectorPanel(engine::Engine& engine) : _engine(engine) {
    // The result is not used: the call is there so that the Inspector is in place before the first
    // drawing. The pass added next captures this, which is why the destructor has to remove it.
    _engine.GetSystem<Inspector>();
    _passId = _engine.GetSystem<RenderSystem>().AddImGuiPass(10, [this] { Draw(); }, [] { return true; });
}

InspectorPanel::~InspectorPanel() {
    // FindSystem may give null, so a render system that is already gone at shutdown is simply
    // passed over.
    if (auto* rs = _engine.FindSystem<RenderSystem>()) rs->RemovePass(_passId);
}

// While picking is on, the click is taken even where nothing lies under it: Select then gets null
// and the message says so. With picking off it returns false and the selection stays as it was.
bool InspectorPanel::TakesClick(glm::vec2 screenPixels) {
    if (!_picking) return false;
    Inspector& inspector = _engine.GetSystem<Inspector>();
    GameObject* picked = inspector.PickAt(screenPixels);
    inspector.Select(picked);
    _message = picked ? "picked " + picked->Name() : "nothing there to pick";
    return true;
}

// Draws one object and, when its node is open, its children by recursion. The object's address is
// the node's identity, so equal names do not clash.
void InspectorPanel::DrawTree(GameObject& object) {
    Inspector& inspector = _engine.GetSystem<Inspector>();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (inspector.Selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The selection's parents open so that it can be seen in the tree.
    for (GameObject* p = inspector.Selected(); p; p = p->Parent())
        if (p != inspector.Selected() && p == &object) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    // The colour pushed here must be popped under the same condition; nothing between the two
    // tests may change whether the object is active, or ImGui's style stack goes out of balance.
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it must stay ahead of the children's nodes.
    if (ImGui::IsItemClicked()) inspector.Select(&object);
    if (!open) return;
    for (int i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i));
    // Needed for leaves as well: TreeNodeEx reports them open and pushes a level for them.
    ImGui::TreePop();
}

void InspectorPanel::DrawSelection() {
    Inspector& inspector = _engine.GetSystem<Inspector>();
    // Held for the whole drawing: a parent or child button changes the Inspector's selection, but
    // the rest of this frame still shows the old object and the new one appears in the next.
    GameObject* go = inspector.Selected();
    if (!go) {
        ImGui::TextDisabled("Nothing selected: pick in the tree, or tick \"Pick in view\" and click");
        return;
    }
    ImGui::Text("%s", go->Name().c_str());
    const AssetDatabase& db = _engine.GetSystem<AssetDatabase>();
    if (const ObjectOrigin* origin = db.OriginOf(*go))
        ImGui::TextDisabled("from %s%s%s", origin->file.c_str(), origin->path.empty() ? "" : ", template part ",
                            origin->path.c_str());
    else
        ImGui::TextDisabled("made by code (not saved)");
    if (go->Parent()) {
        ImGui::SameLine();
        if (ImGui::SmallButton("Parent")) inspector.Select(go->Parent());
    }
    // The children, one button each, to walk down without the tree.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (int i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        ImGui::PushID(child);
        // The width the button will take: its text plus the padding on both sides. With the right
        // edge at 330, a button 60 wide starting at 290 would reach 350 and so goes to a new row.
        const float width = ImGui::CalcTextSize(child->Name().c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
        if (i > 0) {
            ImGui::SameLine();
            if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();  // wrap the row
        }
        if (ImGui::SmallButton(child->Name().c_str())) inspector.Select(child);
        ImGui::PopID();
    }
    // References are offered from the selected object's own scene.
    ValueWidgets widgets(*go->Scene());
    for (const auto& owned : go->Components()) {
        Component& c = *owned;
        ImGui::PushID(&c);
        if (ImGui::CollapsingHeader(c.TypeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            std::vector<std::pair<std::string, const ValueType*>> fields;
            // A Transform's three fields are named by hand here instead of being read from the
            // registry. Another component without registered type information gets a header with
            // no fields.
            if (dynamic_cast<Transform*>(&c)) {
                fields = {{"position", &ValueTypeOf<glm::vec3>()},
                          {"rotation", &ValueTypeOf<glm::quat>()},
                          {"scale", &ValueTypeOf<glm::vec3>()}};
            } else if (const TypeInfo* type = TypeRegistry::Global().TypeOf(c)) {
                for (const FieldInfo& f : type->Fields())
                    if (!f.IsClassWide()) fields.emplace_back(f.Name(), &f.Type());
            }
            for (const auto& [name, type] : fields) {
                // A fresh copy in each frame. Record and List may reshape it without reporting a
                // change, and that is then dropped with the copy.
                Json value = inspector.GetField(c, name);
                if (widgets.Draw(name.c_str(), *type, value)) {
                    std::string error;
                    // One undo step for a whole drag: the first change of an activation starts it.
                    const bool merge = !ImGui::IsItemActivated();
                    if (!inspector.SetField(c, name, value, error, merge))
                        _message = fmt::format("{}.{}: {}", c.TypeName(), name, error);
                }
            }
        }
        ImGui::PopID();
    }
}

void InspectorPanel::Draw() {
    Inspector& inspector = _engine.GetSystem<Inspector>();
    inspector.FollowSelection();
    // FirstUseEver applies these only when ImGui has no remembered state for the window, so a
    // panel the user has moved or resized stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(8, 40), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 510), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(false, ImGuiCond_FirstUseEver);
    // Cleared before the early return, so that Covers does not answer from an old rectangle when
    // the panel was not drawn.
    _drawn = false;
    if (!_open) return;
    const bool expanded = ImGui::Begin("Inspector");  // folds to its title bar; never closed
    // Valid only between Begin and End, where they mean this window. Folded, the size is that of
    // the title bar, so clicks below it are not counted as on the panel.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _panelMin = {at.x, at.y};
    _panelMax = {at.x + size.x, at.y + size.y};
    _drawn = true;
    if (!expanded) {
        // ImGui requires End after Begin even when Begin returns false.
        ImGui::End();
        return;
    }
    ImGui::Checkbox("Pick in view", &_picking);
    ImGui::SameLine();
    if (ImGui::Button("Undo")) _message = inspector.Undo() ? "undone" : "nothing to undo";
    ImGui::SameLine();
    const std::string save = fmt::format("Save ({})", inspector.Unsaved().size());
    if (ImGui::Button(save.c_str())) {
        const SaveResult r = inspector.Save();
        // Rebuilt from the result: files a and b with one error e give "saved a, b" and e on a
        // line of its own. If both lists are empty the text stays empty, which the last test turns
        // into "nothing to save".
        _message.clear();
        for (const std::string& f : r.files) _message += (_message.empty() ? "saved " : ", ") + f;
        for (const std::string& e : r.errors) _message += (_message.empty() ? "" : "\n") + e;
        if (_message.empty()) _message = "nothing to save";
    }
    if (!_message.empty()) ImGui::TextWrapped("%s", _message.c_str());
    if (ImGui::CollapsingHeader("Hierarchy", ImGuiTreeNodeFlags_DefaultOpen)) {
        // A fixed height of 130 with its own scrolling keeps a large scene from pushing the
        // selected object's fields out of reach. EndChild has to follow whatever BeginChild
        // returns.
        ImGui::BeginChild("tree", ImVec2(0, 130), true);
        for (GameObject* root : _engine.ActiveScene().RootObjects()) DrawTree(*root);
        ImGui::EndChild();
    }
    DrawSelection();
    ImGui::End();
}

}  // namespace engine::platform
