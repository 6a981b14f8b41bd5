// UIElement and UIManager: initialisation once, showing and hiding with child elements, elements
// that are not initialised, and the state in which scenes are stored.
#include "support/UITestFixture.h"
#include "template/ui/UIElement.h"
#include "template/ui/UIManager.h"

namespace nestwork_test {
namespace {

using TamberTemplate::UI::UIElement;

// A manager with a screen (two child elements, one not following its parent), a screen that is
// both the manager's child and initOnStart, and a loose element nobody initialises.
constexpr const char* SCENE = R"({"objects": [
  {"name": "UI", "components": [{"type": "UIManager"}], "children": [
    {"name": "Screen", "components": [{"type": "UIElement", "fields": {
       "uiObjects": [{"ref": "panel", "component": "RectTransform"}],
       "subUIElements": [{"ref": "follower", "component": "UIElement"}, {"ref": "independent", "component": "UIElement"}]}}],
     "children": [
       {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}]},
       {"id": "follower", "name": "Follower", "components": [{"type": "UIElement", "fields": {
          "uiObjects": [{"ref": "followerPanel", "component": "RectTransform"}]}}],
        "children": [{"id": "followerPanel", "name": "FollowerPanel", "components": [{"type": "RectTransform"}]}]},
       {"id": "independent", "name": "Independent", "active": false, "components": [{"type": "UIElement", "fields": {
          "activateWithParent": false, "uiObjects": [{"ref": "independentPanel", "component": "RectTransform"}]}}],
        "children": [{"id": "independentPanel", "name": "IndependentPanel", "components": [{"type": "RectTransform"}]}]}]},
    {"name": "Twice", "components": [{"type": "UIElement", "fields": {"initOnStart": true,
       "uiObjects": [{"ref": "twicePanel", "component": "RectTransform"}]}}],
     "children": [{"id": "twicePanel", "name": "TwicePanel", "components": [{"type": "RectTransform"}]}]},
    {"name": "Holder", "children": [
      {"name": "Deep", "components": [{"type": "UIElement", "fields": {
         "uiObjects": [{"ref": "deepPanel", "component": "RectTransform"}]}}],
       "children": [{"id": "deepPanel", "name": "DeepPanel", "components": [{"type": "RectTransform"}]}]}]}]},
  {"name": "Loose", "components": [{"type": "UIElement", "fields": {"activateOnStart": true,
     "uiObjects": [{"ref": "loosePanel", "component": "RectTransform"}]}}],
   "children": [{"id": "loosePanel", "name": "LoosePanel", "components": [{"type": "RectTransform"}]}]}]})";

// Every test starts from a freshly loaded SCENE that is already one frame old, so errors logged
// during start-up are in the log before the test body runs. The counts below include them.
class UIElementTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A fatal failure inside Load only returns from Load itself. The wrapper makes SetUp stop
        // as well, instead of stepping a scene that is not there.
        ASSERT_NO_FATAL_FAILURE(Load(SCENE));
        E().Step(1.0f / 60);
    }
    // Looks an element up by object name, so the names in SCENE have to stay unique.
    UIElement* Element(const char* name) { return Get<UIElement>(name); }
};

// Screen and Twice sit directly under UI. Follower and Independent sit one level lower and are
// listed in Screen's subUIElements, so they are reached through Screen. Independent is the one
// stored with its object inactive.
TEST_F(UIElementTest, TheManagerInitialisesItsDirectChildrenWhichStartHidden) {
    for (const char* element : {"Screen", "Follower", "Independent", "Twice"}) {
        SCOPED_TRACE(element);
        EXPECT_TRUE(Element(element)->IsInitialized());
        EXPECT_FALSE(Element(element)->IsActive());
        EXPECT_TRUE(Shown(element));  // the element's own object is activated, even if stored inactive
    }
    for (const char* panel : {"Panel", "FollowerPanel", "IndependentPanel", "TwicePanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
    // Deeper elements are left to their parent element or their own initOnStart.
    EXPECT_FALSE(Element("Deep")->IsInitialized());
    // Deep's parent Holder has no UIElement, and no subUIElements list names Deep. Its panel
    // therefore never gets the initial hide and stays visible as stored.
    EXPECT_TRUE(Shown("DeepPanel"));
}

// Twice is a direct child of UI and also has initOnStart, so the first frame asks for its
// initialisation two times. One request succeeds and the other logs, which gives the count of 1.
TEST_F(UIElementTest, ARepeatedInitialisationLogsItsErrorOnceAndChangesNothing) {
    EXPECT_EQ(Count(engine::LogLevel::Error, "initialized more than once"), 1);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "Twice is already initialized. It is being tried to be initialized more than once which may "
               "cause unpredictable issue."));
    // Shown first on purpose: initialisation leaves an element hidden, so a repeat that really ran
    // again would turn both checks below false.
    Element("Twice")->Activate();
    Element("Twice")->Initialize();
    EXPECT_TRUE(Element("Twice")->IsActive());
    EXPECT_TRUE(Shown("TwicePanel"));
}

// Loose lies outside UI and sets activateOnStart without initOnStart. Its start-up attempt to show
// itself is refused, and that is the error already logged here.
TEST_F(UIElementTest, AnElementNobodyInitialisesRefusesToShowOrHide) {
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "UI Element Loose (GameObject) couldn't be activated or deactivated because it is not "
                       "initialized yet."));
    EXPECT_FALSE(Element("Loose")->IsActive());
    Element("Loose")->Deactivate();
    EXPECT_TRUE(Shown("LoosePanel"));  // left as stored
    // One error from the refused activation at start-up plus one from the Deactivate call above.
    EXPECT_EQ(Count(engine::LogLevel::Error, "UI Element Loose"), 2);
}

// Follower does not set activateWithParent and so covers the default, while Independent sets it to
// false.
TEST_F(UIElementTest, ShowingFollowsActivateWithParentAndHidingReachesEveryChild) {
    Element("Screen")->Activate();
    EXPECT_TRUE(Element("Screen")->IsActive());
    EXPECT_TRUE(Shown("Panel"));
    EXPECT_TRUE(Shown("FollowerPanel"));
    EXPECT_FALSE(Shown("IndependentPanel"));
    EXPECT_FALSE(Element("Independent")->IsActive());

    // Shown on its own, because showing Screen skipped it. Without this step its panel would
    // already be hidden and the check after Deactivate would prove nothing.
    Element("Independent")->Activate();
    EXPECT_TRUE(Shown("IndependentPanel"));
    Element("Screen")->Deactivate();
    for (const char* panel : {"Panel", "FollowerPanel", "IndependentPanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
    for (const char* element : {"Screen", "Follower", "Independent"}) {
        EXPECT_FALSE(Element(element)->IsActive()) << element;
        EXPECT_TRUE(Shown(element)) << element;  // own objects are never switched
    }
}

// The starting state is the reverse of the expected one: all three panels are visible and
// Follower's own object is off. Independent needs its own Activate, since Screen's does not show
// it.
TEST_F(UIElementTest, PrepareForBuildStoresOwnObjectsActiveAndUIObjectsHidden) {
    Element("Screen")->Activate();
    Element("Independent")->Activate();
    Find("Follower")->SetActive(false);
    // Called on Screen alone, so the checks on Follower and Independent also prove that the call
    // passes down to the child elements.
    Element("Screen")->PrepareForBuild();
    for (const char* element : {"Screen", "Follower", "Independent"}) EXPECT_TRUE(Shown(element)) << element;
    for (const char* panel : {"Panel", "FollowerPanel", "IndependentPanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
}

}  // namespace
}  // namespace nestwork_test
