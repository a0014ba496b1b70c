// The pooled list on a bare tree: its objects are found by widget id, copies
// of the template land under the grid without their own clipping, free rows
// are reused in pool order, a template without the row component adds
// nothing, and a refill's scroll reset runs once, on the frame it is due.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/GUI_ID.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/PooledList.h"
#include "client/dressroom/ItemTabSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test builds a small widget tree, binds a PooledList of ItemTabSlot to it by three ids, and
// checks what the list does to that tree. ListTree's constructor keeps a fixed order: nodes and
// components, then GUI_IDManager::Init to register the ids, then Bind to look them up. The tests
// draw rows with Get, free them with Clear, and run the scroll countdown through Refilled and
// Tick. The registry is static, so ListTree empties it at both ends of its life.
constexpr ListIds kIds{10, 11, 12};

struct ListTree {
    // Members initialise in declaration order and each reference below is made from the one before
    // it, so these lines cannot be reordered. root also outlives list, which is destroyed first.
    engine::Node root{"root"};
    engine::Node& ui = root.AddChild(std::string(GUI_IDManager::kUiRootName));
    engine::Node& view = Widget(ui, "view", kIds.scrollView);
    engine::Node& grid = Widget(view, "grid", kIds.grid);
    engine::Node& row = Widget(grid, "row", kIds.rowTemplate);
    PooledList<ItemTabSlot> list;

    explicit ListTree(bool withSlot) {
        // Init does nothing on a registry that is already filled, so leftovers from another test
        // would keep this tree's ids out.
        GUI_IDManager::Clear();
        view.AddComponent<engine::Panel>().m_Clipping = true;
        view.AddComponent<engine::ScrollView>();
        grid.AddComponent<engine::Grid>();
        row.AddComponent<engine::Panel>().m_Clipping = true;
        // Without the slot the template can still be found by id, but a copy of it has no row
        // component to hand out.
        if (withSlot) row.AddComponent<ItemTabSlot>();
        GUI_IDManager::Init(root);
        // The name becomes the prefix of the list's log lines, which a test below matches.
        list.Bind(kIds, "test list");
    }
    ~ListTree() { GUI_IDManager::Clear(); }

    static engine::Node& Widget(engine::Node& parent, const std::string& name, int id) {
        engine::Node& node = parent.AddChild(name);
        node.AddComponent<GUI_ID>().m_ID = id;
        return node;
    }
};

TEST(PooledList, BindsItsObjectsByIdAndHidesTheTemplate) {
    ListTree tree(true);
    EXPECT_EQ(tree.list.ScrollViewPanel(), tree.view.GetComponent<engine::Panel>());
    EXPECT_EQ(tree.list.ScrollView(), tree.view.GetComponent<engine::ScrollView>());
    EXPECT_EQ(tree.list.Grid(), tree.grid.GetComponent<engine::Grid>());
    EXPECT_EQ(tree.list.Template(), &tree.row);
    EXPECT_FALSE(tree.row.ActiveSelf());
}

TEST(PooledList, CopiesGoUnderTheGridUnclippedAndAreReusedInOrder) {
    ListTree tree(true);
    ItemTabSlot* first = tree.list.Get();
    ItemTabSlot* second = tree.list.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(tree.grid.ChildCount(), 3u) << "the template and two copies";
    // Child 0 is the template, so the copies start at index 1.
    EXPECT_EQ(tree.grid.Child(1), &first->node());
    for (ItemTabSlot* slot : tree.list) {
        EXPECT_TRUE(slot->m_isUse);
        EXPECT_TRUE(slot->node().ActiveSelf());
        EXPECT_FALSE(slot->node().GetComponent<engine::Panel>()->m_Clipping);
    }
    EXPECT_TRUE(tree.row.GetComponent<engine::Panel>()->m_Clipping) << "the template keeps its own";
    EXPECT_FALSE(tree.row.ActiveSelf());

    tree.list.Clear();
    for (ItemTabSlot* slot : tree.list) {
        EXPECT_FALSE(slot->m_isUse);
        EXPECT_FALSE(slot->node().ActiveSelf());
    }
    // Both rows are free here, and the one made first comes back first.
    EXPECT_EQ(tree.list.Get(), first);
    EXPECT_FALSE(second->m_isUse);
    // The size counts free rows too, so it stays 2 with one row in use.
    EXPECT_EQ(tree.list.size(), 2u) << "a free row is reused before a new copy";
    EXPECT_EQ(tree.grid.ChildCount(), 3u);
}

TEST(PooledList, WithoutATemplateOrItsRowComponentNothingIsAdded) {
    ListTree tree(false);
    base::ScopedLogCapture log;
    EXPECT_EQ(tree.list.Get(), nullptr);
    EXPECT_THAT(log.Text(), HasSubstr("test list: the list template carries no ItemTabSlot"));
    EXPECT_THAT(tree.list, IsEmpty());
    EXPECT_EQ(tree.grid.ChildCount(), 1u) << "the useless copy is removed";

    PooledList<ItemTabSlot> unbound;
    EXPECT_EQ(unbound.Get(), nullptr);
    EXPECT_THAT(unbound, IsEmpty());
}

TEST(PooledList, TheScrollResetRunsOnceOnTheFrameItIsDue) {
    ListTree tree(true);
    EXPECT_FALSE(tree.list.ResetPending());
    EXPECT_FALSE(tree.list.Tick(1.0f)) << "no refill, no reset";

    tree.list.Refilled(0.1f);
    EXPECT_TRUE(tree.list.ResetPending());
    EXPECT_FLOAT_EQ(tree.list.ResetCountdown(), 0.1f);
    // The first 0.06 s leaves 0.04 s of the 0.1 s; the second brings the total to 0.12 s, past the
    // due time.
    EXPECT_FALSE(tree.list.Tick(0.06f));
    EXPECT_TRUE(tree.list.Tick(0.06f));
    EXPECT_FALSE(tree.list.ResetPending());
    EXPECT_FALSE(tree.list.Tick(0.06f)) << "idle until the next refill";

    tree.list.Refilled(0.1f);
    tree.list.CancelReset();
    // One second is far beyond the 0.1 s delay, so only the cancel can explain the false.
    EXPECT_FALSE(tree.list.Tick(1.0f));
}

}  // namespace
}  // namespace stylist::test
