/*
 * Loads JSON layouts into node trees and checks the result, the cloning of a loaded row and the
 * wording of load errors. A registry must know each component type before a layout can name it, so
 * the tests first register the engine's components and three small ones defined here. The
 * LoadedShop tests read fixture files into a scene and follow the pointers the loader filled in.
 * The error tests load broken text or a missing file and compare messages; the broken-text cases
 * also require the scene to stay empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetKinds.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The fixture path starts from the source root set by the build, so the tests do not depend on the
// directory they are run from.
const std::string kFixtures = std::string(STYLIST_SOURCE_ROOT) + "/tests/engine/ui/fixtures";

// Stand-ins for the game's classes: the id component and two with layout fields.
class GUI_ID : public Component {
    ENGINE_COMPONENT(GUI_ID)
  public:
    // Starts at -1, so a widget whose id was never filled in does not pass for one of the ids used
    // here.
    int m_ID = -1;
    void DeclareFields(FieldBinder& binder) override { binder.Value("m_ID", m_ID); }
};

// Has a field of each sort the loader is tested with: pointers to components, a pointer to a node,
// and plain string, int, float and bool values. The defaults differ from what the fixture is
// expected to load, so a field the loader skipped makes a check fail.
class ShopWindow : public Component {
    ENGINE_COMPONENT(ShopWindow)
  public:
    Label* m_Title = nullptr;
    Grid* m_List = nullptr;
    Node* m_Template = nullptr;
    std::string m_Name;
    int m_Count = 0;
    float m_Scale = 0;
    bool m_Open = false;
    // Counts runs of ClickClose. It is not declared to the binder, so it is not a layout field.
    int closed = 0;
    void BindOps() override {
        ops.On("ClickClose", [this] { ++closed; });
    }
    // The names given here are the ones a layout uses under "fields"; a name not declared is
    // reported as an unknown field. Field takes pointers, which a layout gives as node paths, and
    // Value takes plain data.
    void DeclareFields(FieldBinder& binder) override {
        binder.Field("m_Title", m_Title);
        binder.Field("m_List", m_List);
        binder.Field("m_Template", m_Template);
        binder.Value("m_Name", m_Name);
        binder.Value("m_Count", m_Count);
        binder.Value("m_Scale", m_Scale);
        binder.Value("m_Open", m_Open);
    }
};

// Holds one pointer into its own row and one to the window outside it, because cloning a row has
// to treat the two differently.
class RowSlot : public Component {
    ENGINE_COMPONENT(RowSlot)
  public:
    Sprite* m_Icon = nullptr;
    ShopWindow* m_Owner = nullptr;
    void DeclareFields(FieldBinder& binder) override {
        binder.Field("m_Icon", m_Icon);
        binder.Field("m_Owner", m_Owner);
    }
};

// Passing false leaves out GUI_ID alone, for the test of a layout that uses "id" without it.
ComponentRegistry MakeRegistry(bool withId = true) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    if (withId) registry.Register<GUI_ID>();
    registry.Register<ShopWindow>();
    registry.Register<RowSlot>();
    return registry;
}

// Returns the first node in the subtree whose id matches, or nullptr when there is none. Hidden
// nodes are found too: the row template is inactive, yet its id 2899 resolves in the kind check
// below.
Node* FindById(Node& root, int id) {
    std::vector<GUI_ID*> ids;
    root.GetComponentsInChildren(ids);
    for (GUI_ID* gid : ids) {
        if (gid->m_ID == id) return &gid->node();
    }
    return nullptr;
}

// Loads the whole fixture directory afresh for each test, so a test may click, clone or change the
// tree without affecting the next. The loader is constructed from the registry, so the registry
// has to be declared first.
struct LoadedShop : ::testing::Test {
    ComponentRegistry registry = MakeRegistry();
    LayoutLoader loader{registry};
    Node scene{"Scene"};
    Node* ui = nullptr;
    ShopWindow* shop = nullptr;

    void SetUp() override {
        // popup.json sorts first but hangs under a window shop.json makes.
        auto errors = loader.LoadDirectory(kFixtures, scene);
        // errors.front() is evaluated only when the assertion fails, which is when the list has an
        // element. A fatal failure in SetUp also keeps the test body from running with null ui or
        // shop pointers.
        ASSERT_TRUE(errors.empty()) << errors.front();
        ui = scene.Find("UI Root (2D)");
        ASSERT_NE(ui, nullptr);
        shop = ui->GetComponentInChildren<ShopWindow>();
        ASSERT_NE(shop, nullptr);
    }
};

TEST_F(LoadedShop, BuildsWidgetsComponentsAndFields) {
    Node& window = *ui->Find("ShopWindow");
    EXPECT_EQ(window.GetComponent<GUI_ID>()->m_ID, 2800);
    // Comparing pointers shows that the field leads to the very label in the loaded tree and not
    // to an equal one elsewhere.
    EXPECT_EQ(shop->m_Title, ui->Find("ShopWindow/Title")->GetComponent<Label>());
    EXPECT_EQ(shop->m_Title->PlainText(), "Store");
    EXPECT_EQ(shop->m_Title->m_Alignment, TextAlign::Left);
    EXPECT_EQ(shop->m_Title->m_Size, (Vec2{300, 40}));
    EXPECT_EQ(shop->m_Title->node().localPosition, (Vec2{0, 400}));
    EXPECT_EQ(shop->m_List, ui->Find("ShopWindow/List/Grid")->GetComponent<Grid>());
    EXPECT_EQ(shop->m_List->m_MaxPerLine, 3);
    // The template is loaded hidden: it is there to be cloned, not to be shown as a row.
    EXPECT_FALSE(shop->m_Template->ActiveSelf());
    EXPECT_EQ(shop->m_Name, "Shop");
    EXPECT_EQ(shop->m_Count, 3);
    EXPECT_FLOAT_EQ(shop->m_Scale, 1.5f);
    EXPECT_TRUE(shop->m_Open);

    Node& list = *ui->Find("ShopWindow/List");
    EXPECT_TRUE(list.GetComponent<Panel>()->m_Clipping);
    EXPECT_EQ(list.GetComponent<Panel>()->m_Depth, 3);
    // The scroll view and its bar sit on sibling nodes, so this link must come from a path in the
    // layout and not from a search among children.
    EXPECT_EQ(list.GetComponent<ScrollView>()->m_VerticalBar,
              ui->Find("ShopWindow/Bar")->GetComponent<ScrollBar>());
    Toggle* sound = ui->Find("ShopWindow/Sound")->GetComponent<Toggle>();
    EXPECT_EQ(sound->m_Checkmark, ui->Find("ShopWindow/Sound/Check"));
    // Value() is read without any click, so the starting state comes from the layout.
    EXPECT_TRUE(sound->Value());
    TextInput* nick = ui->Find("ShopWindow/Nick")->GetComponent<TextInput>();
    EXPECT_EQ(nick->m_Label, ui->Find("ShopWindow/Nick/Text")->GetComponent<Label>());
    EXPECT_EQ(nick->m_MaxLength, 8);
    // The popup's file is the one whose parent another file creates, so finding it here shows that
    // the loader does not depend on file order.
    EXPECT_FLOAT_EQ(ui->Find("ShopWindow/Popup")->GetComponent<Panel>()->m_Alpha, 0.5f);

    // Buttons bound with the layout find their window when clicked.
    Button* close = ui->Find("ShopWindow/Close")->GetComponent<Button>();
    EXPECT_EQ(close->m_PressedSprite, "btn_close_on");
    close->Click();
    EXPECT_EQ(shop->closed, 1);
}

// A clone must behave like a freshly loaded row: pointers that led into the original row have to
// lead into the copy, or filling one row would change another.
TEST_F(LoadedShop, CloneOfRowTemplateRebindsItsFields) {
    Node& row = *shop->m_Template;
    // The clone is adopted by the grid's node, which makes it part of the tree; the reference
    // stays valid for as long as the tree keeps that node.
    Node& copy = shop->m_List->node().AdoptChild(row.Clone());
    RowSlot* original = row.GetComponent<RowSlot>();
    RowSlot* cloned = copy.GetComponent<RowSlot>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->m_Icon, copy.Find("Icon")->GetComponent<Sprite>());
    // Without rebinding, the copy would still hold the original's icon, and this check would catch
    // it.
    EXPECT_NE(cloned->m_Icon, original->m_Icon);
    EXPECT_EQ(cloned->m_Owner, shop);  // outside the copied rows: kept
    // Plain values are copied as they are, so template and copy now share an id and a lookup by id
    // finds whichever comes first.
    EXPECT_EQ(copy.GetComponent<GUI_ID>()->m_ID, 2899);
}

TEST_F(LoadedShop, WidgetIdsAreCheckedForKind) {
    // One id can satisfy several kinds: 2810 is asked for as both a scroll view and a panel. Id
    // 2805 is listed once as the label it is and once wrongly as a button, and 9999 does not
    // exist, so exactly two entries must fail.
    std::vector<WidgetIdExpectation> wanted = {
        {2800, "ShopWindow"}, {2805, "label"},  {2806, "button"}, {2810, "scroll view"},
        {2810, "panel"},      {2811, "grid"},   {2820, "toggle"}, {2821, "input"},
        {2899, "button"},     {2805, "button"}, {9999, "sprite"},
    };
    // The checker gets the lookup as a function returning nullptr for an unknown id. Problems come
    // back in the order of the expectations.
    auto problems = CheckWidgetIds(wanted, [&](int id) { return FindById(*ui, id); });
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "id 2805: 'Title' is not a button");
    EXPECT_EQ(problems[1], "id 9999: no widget has it (wanted sprite)");
}

// Each case is one small layout with a single mistake. The message has to begin with the file
// name, followed by the node path when the mistake lies in a node, so that a layout author can
// find the spot.
TEST(LayoutErrors, EachNamesFileAndNodePathAndNothingIsAdded) {
    ComponentRegistry registry = MakeRegistry();
    LayoutLoader loader(registry);
    struct Case {
        const char* json;
        // Only the beginning of the message; some entries stop at "wants" and leave the rest of
        // the wording free.
        const char* expected;
    };
    // Which keys are allowed depends on the kind, so "sprite" is unknown on a panel. The paths
    // begin with the UI root although the scene starts empty, and "?" stands in for a missing
    // name. Numbers are not rounded: 2.5 for the int field m_Count is an error.
    const std::vector<Case> cases = {
        {R"({"nodes":[{"name":"W","colr":"#fff"}]})", "bad.json: UI Root (2D)/W: unknown key 'colr'"},
        {R"({"nodes":[{"name":"W","kind":"label","fontSize":"big"}]})",
         "bad.json: UI Root (2D)/W: key 'fontSize' wants a whole number"},
        {R"({"nodes":[{"name":"W","kind":"buton"}]})", "bad.json: UI Root (2D)/W: unknown kind 'buton'"},
        {R"({"nodes":[{"name":"W","children":[{"name":"P","kind":"panel","sprite":"x"}]}]})",
         "bad.json: UI Root (2D)/W/P: unknown key 'sprite'"},
        {R"({"nodes":[{"name":"W","components":[{"type":"Nope"}]}]})",
         "bad.json: UI Root (2D)/W: unknown component type 'Nope'"},
        {R"({"nodes":[{"name":"W","components":[{"type":"ShopWindow","fields":{"m_Nope":1}}]}]})",
         "bad.json: UI Root (2D)/W: component ShopWindow has no field 'm_Nope'"},
        {R"({"nodes":[{"name":"W","components":[{"type":"ShopWindow","fields":{"m_Title":"Missing"}}]}]})",
         "bad.json: UI Root (2D)/W: field 'm_Title' of ShopWindow: path 'Missing' does not resolve"},
        {R"({"nodes":[{"name":"W","components":[{"type":"ShopWindow","fields":{"m_Title":"."}}]}]})",
         "bad.json: UI Root (2D)/W: field 'm_Title' of ShopWindow: node '.' has no component"},
        {R"({"nodes":[{"name":"W","components":[{"type":"ShopWindow","fields":{"m_Count":2.5}}]}]})",
         "bad.json: UI Root (2D)/W: field 'm_Count' of ShopWindow wants a whole number"},
        {R"({"nodes":[{"name":"W","kind":"input","label":"."}]})",
         "bad.json: UI Root (2D)/W: key 'label': node '.' lacks the widget it needs"},
        {R"({"nodes":[{"name":"W","kind":"toggle","checkmark":"Nowhere"}]})",
         "bad.json: UI Root (2D)/W: key 'checkmark': path 'Nowhere' does not resolve"},
        {R"({"nodes":[{"name":"W","rect":[1,2,3]}]})", "bad.json: UI Root (2D)/W: key 'rect' wants"},
        {R"({"nodes":[{"name":"W","kind":"label","color":"red"}]})",
         "bad.json: UI Root (2D)/W: key 'color' wants"},
        {R"({"nodes":[{"name":"W","kind":"button","onClick":[{"target":"ShopWindow"}]}]})",
         "bad.json: UI Root (2D)/W: a binding in 'onClick' needs a 'target' and an 'op'"},
        {R"({"nodes":[{"kind":"label"}]})", "bad.json: UI Root (2D)/?: a node needs a 'name'"},
        {R"({"parent":"UI Root (2D)/Nope","nodes":[]})", "bad.json: parent not found: 'UI Root (2D)/Nope'"},
        {R"({"nodes":[{"name":"W"}],"extra":1})", "bad.json: unknown key 'extra'"},
        {R"({"nodes":[{"name":"W",}]})", "bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so the child count checked below can come from this load
        // alone.
        Node scene("Scene");
        auto errors = loader.LoadText(c.json, "bad.json", scene);
        // Fatal on purpose, since errors[0] is read next.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_THAT(errors[0], StartsWith(c.expected)) << c.json;
        // Even nodes that were valid before the mistake must not appear, nor may an empty UI root
        // be left behind.
        EXPECT_EQ(scene.ChildCount(), 0u) << c.json;
    }
}

// The "id" key is stored through a component looked up by its type name, so a registry without
// that type must give an error and not silently drop the id.
TEST(LayoutErrors, IdNeedsTheIdComponentRegistered) {
    ComponentRegistry registry = MakeRegistry(false);
    LayoutLoader loader(registry);
    Node scene("Scene");
    auto errors = loader.LoadText(R"({"nodes":[{"name":"W","id":5}]})", "a.json", scene);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "a.json: UI Root (2D)/W: 'id' needs the component type 'GUI_ID', which is not registered");
}

TEST(LayoutErrors, MissingFileIsReported) {
    ComponentRegistry registry = MakeRegistry();
    LayoutLoader loader(registry);
    Node scene("Scene");
    auto errors = loader.LoadFile(kFixtures + "/none.json", scene);
    ASSERT_EQ(errors.size(), 1u);
    // Matches just the end of the path, because the part before it depends on where the sources
    // lie.
    EXPECT_THAT(errors[0], HasSubstr("none.json: cannot read the file"));
}

}  // namespace
}  // namespace engine
