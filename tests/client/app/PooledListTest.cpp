// The row pool on a bare tree: copies land under the grid without their own
// clipping, free rows are reused in pool order, and a template without the
// row component adds nothing.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/SlotPool.h"
#include "client/dressroom/ItemTabSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"

namespace stylist::test {
namespace {

struct PoolTree {
    engine::Node root{"root"};
    engine::Node& grid = root.AddChild("grid");
    engine::Node& row = root.AddChild("row");
    SlotPool<ItemTabSlot> pool;

    explicit PoolTree(bool withSlot) {
        grid.AddComponent<engine::Grid>();
        row.AddComponent<engine::Panel>().m_Clipping = true;
        if (withSlot) row.AddComponent<ItemTabSlot>();
        row.SetActive(false);
        pool.Bind(&row, grid.GetComponent<engine::Grid>(), "test list");
    }
};

TEST(SlotPool, CopiesGoUnderTheGridUnclippedAndAreReusedInOrder) {
    PoolTree tree(true);
    ItemTabSlot* first = tree.pool.Get();
    ItemTabSlot* second = tree.pool.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(tree.grid.ChildCount(), 2u);
    EXPECT_EQ(tree.grid.Child(0), &first->node());
    for (ItemTabSlot* slot : tree.pool) {
        EXPECT_TRUE(slot->m_isUse);
        EXPECT_TRUE(slot->node().ActiveSelf());
        EXPECT_FALSE(slot->node().GetComponent<engine::Panel>()->m_Clipping);
    }
    EXPECT_TRUE(tree.row.GetComponent<engine::Panel>()->m_Clipping) << "the template keeps its own";
    EXPECT_FALSE(tree.row.ActiveSelf());

    tree.pool.Clear();
    for (ItemTabSlot* slot : tree.pool) {
        EXPECT_FALSE(slot->m_isUse);
        EXPECT_FALSE(slot->node().ActiveSelf());
    }
    EXPECT_EQ(tree.pool.Get(), first);
    EXPECT_FALSE(second->m_isUse);
    EXPECT_EQ(tree.pool.size(), 2u) << "a free row is reused before a new copy";
    EXPECT_EQ(tree.grid.ChildCount(), 2u);
}

TEST(SlotPool, WithoutATemplateOrItsRowComponentNothingIsAdded) {
    PoolTree tree(false);
    base::ScopedLogCapture log;
    EXPECT_EQ(tree.pool.Get(), nullptr);
    EXPECT_TRUE(log.Contains("test list: the list template carries no ItemTabSlot")) << log.Text();
    EXPECT_TRUE(tree.pool.empty());
    EXPECT_EQ(tree.grid.ChildCount(), 0u) << "the useless copy is removed";

    SlotPool<ItemTabSlot> unbound;
    EXPECT_EQ(unbound.Get(), nullptr);
    EXPECT_TRUE(unbound.empty());
}

}  // namespace
}  // namespace stylist::test
