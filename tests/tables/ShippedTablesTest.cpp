#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The tables that ship with the client load whole: no row is dropped as faulty.
TEST(ShippedTables, LoadWithoutSkippedRows) {
    base::SetLogLevel(base::LogLevel::Debug);
    base::ScopedLogCapture log;
    GameTableManager tables(FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
    tables.LoadGameTable();
    EXPECT_THAT(log.Text(), Not(HasSubstr("skipped")));
    EXPECT_THAT(log.Text(), Not(HasSubstr("not found")));
    EXPECT_THAT(log.Text(), Not(HasSubstr("read as 0")));

    for (std::size_t count :
         {tables.m_ITM.size(), tables.m_CAT.size(), tables.m_ALB.size(), tables.m_SDT.size(),
          tables.m_STO.size(), tables.m_SCA.size(), tables.m_PRS.size()}) {
        EXPECT_GT(count, 0u);
    }
    // The body and the default background are part of every outfit.
    ASSERT_NE(tables.Find_ITM_Table(0), nullptr);
    EXPECT_EQ(tables.Find_ITM_Table(0)->Category, 0);
    ASSERT_NE(tables.Find_ITM_Table(853), nullptr);
    EXPECT_EQ(tables.Find_ITM_Table(853)->Category, 17);
    // Every store an item names exists.
    for (const auto& item : tables.m_ITM) {
        if (item && item->m_iSTOIndex != 0) {
            EXPECT_NE(tables.Find_STO_Table(item->m_iSTOIndex), nullptr) << "item " << item->index;
        }
    }
}

TEST(ShippedTables, ErrorListLoadsInBothLanguages) {
    base::SetLogLevel(base::LogLevel::Debug);
    base::ScopedLogCapture log;
    for (int language : {0, 1}) {
        ErrorList list(FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
        list.Load_ErrorListFile(ErrorList::kErrorListFile, language);
        EXPECT_FALSE(list.m_ErrorList.empty());
        EXPECT_NE(list.GetErrorText(20000), "");  // a label text that also serves as a message
    }
    EXPECT_THAT(log.Text(), Not(HasSubstr("skipped")));
}

}  // namespace
}  // namespace stylist
