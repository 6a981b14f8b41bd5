#pragma once
// UINodeHolder: the house's progress bar, a grid-layout UI object whose children are progress
// nodes (UINode). SetCapacity builds the nodes; SetProgress completes the first ones and shows
// the continue button while no node is left incomplete.
//
// Destruction of old nodes takes effect at the end of the frame, so nodes cleared by
// ClearLayout or SetCapacity still count as children (and in SetProgress) until then. The
// continue button is never counted or cleared as a node, even when it is placed under the holder.
#include "engine/core/Object.h"
#include "template/managers/Singleton.h"
#include "template/ui/ProgressBar.h"

namespace engine {
class Template;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class GridLayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Nestwork {

class UINodeHolder
    : public TamberTemplate::Managers::Singleton<UINodeHolder, TamberTemplate::UI::ProgressBar> {
public:
    engine::Ref<engine::Template> nodePrefab;        // editor; the node template
    engine::Ref<engine::ui::Button> continueButton;  // editor; shown only while every node is complete

    // Clears the bar, then creates `capacity` incomplete nodes (negative: none).
    void SetCapacity(int capacity);
    // Hides the continue button and destroys every node (at the end of the frame).
    void ClearLayout() override;
    // Nodes at child positions 0..index complete, the rest incomplete; isCompleted = no active
    // node is incomplete; the continue button follows isCompleted.
    void SetProgress(int index, bool& isCompleted);
    // Number of child objects counted as nodes (those pending destruction included).
    int NodeCount() const;

    static void Describe(engine::TypeBuilder<UINodeHolder>& t);

protected:
    void Awake() override;

private:
    bool IsButtonObject(const engine::GameObject* child) const;
    void SetButtonShown(bool shown);

    engine::Ref<engine::ui::GridLayoutGroup> _gridLayoutGroup;
};

}  // namespace Nestwork
