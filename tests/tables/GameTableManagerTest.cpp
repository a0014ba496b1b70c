/*
 * Checks how GameTableManager loads its tables from '|'-separated texts and finds records in them.
 * Most tests hand in-memory files to Loaded, which runs one load and keeps the log, then compare
 * records, look-ups and log lines. Each data row takes one slot in its table's vector, and a row
 * that cannot be used leaves a null slot, so positions still match the file and code that walks a
 * table must expect nulls. A table whose file is missing stays empty while the others load. The
 * last test reads through a real folder instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "tables/GameTableManager.h"
#include "tests/tables/TableFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Files = std::map<std::string, std::string>;

// Names the twelve columns an item row must have, numbered 0 to 11 in the log lines. A thirteenth,
// column 12, is optional and so has no heading here. The header row itself is never loaded as an
// item.
constexpr const char* kItemHeader =
    "index|Category|Name|Icon|Res|BuyType|Show|Price|Point|SubCat|Arm|Unlock\r\n";

// Loads the given files into a fresh manager, capturing the log.
struct Loaded {
    // Takes the files by value and moves them into the reader, so each test owns its data. The
    // level is set before the load so that the skip lines the tests look for can reach the
    // capture.
    explicit Loaded(Files files) : m_Tables(test::MapReader(std::move(files))) {
        base::SetLogLevel(base::LogLevel::Debug);
        m_Tables.LoadGameTable();
        m_Log = m_Capture.Text();
    }
    // Must stay declared before m_Tables: members are built in declaration order, so the capture
    // is already active when the manager is constructed and outlives it on destruction.
    base::ScopedLogCapture m_Capture;
    GameTableManager m_Tables;
    // A copy of the log made right after the load; whatever later look-ups might write is not in
    // it.
    std::string m_Log;
};

TEST(GameTableManager, ReadsEveryItemColumnAndTheOptionalStoreColumn) {
    // The three rows differ in column 12: absent in the first, 2 in the second, and a word in the
    // third. The first gives the rest of its columns distinctive values, so most mix-ups between
    // columns would show.
    Loaded t(Files{{"GameTable/ITM6", std::string(kItemHeader) +
                                          "12|3|Blue Skirt|icon_12|skirt_12|1|1|250|40|7|1|5\r\n"
                                          "13|3|Red Skirt|icon_13|skirt_13|1|1|300|45|7|0|0|2\r\n"
                                          "14|3|Odd|icon_14|skirt_14|1|1|300|45|7|0|0|store\r\n"}});
    ASSERT_EQ(t.m_Tables.m_ITM.size(), 3u);
    const ItemTable& item = *t.m_Tables.m_ITM[0];
    EXPECT_EQ(item.index, 12);
    EXPECT_EQ(item.Category, 3);
    EXPECT_EQ(item.ItemName, "Blue Skirt");
    EXPECT_EQ(item.IconFileName, "icon_12");
    EXPECT_EQ(item.ResourceFileName, "skirt_12");
    EXPECT_EQ(item.m_BuyType, 1);
    EXPECT_EQ(item.m_isShow, 1);
    EXPECT_EQ(item.m_isPrice, 250);
    EXPECT_EQ(item.m_iPoint, 40);
    EXPECT_EQ(item.m_iSubCATIndex, 7);
    EXPECT_EQ(item.m_isShowArm, 1);
    EXPECT_EQ(item.m_UnLockNeedPoint, 5);
    EXPECT_EQ(item.m_iSTOIndex, 0);  // no column 12
    // The buy flag and the slot pointer have no column in the file; they must start at zero and
    // null until the game sets them.
    EXPECT_EQ(item.m_isBuy, 0);
    EXPECT_EQ(item.m_pItemListSlot, nullptr);

    EXPECT_EQ(t.m_Tables.m_ITM[1]->m_iSTOIndex, 2);
    // An unreadable store column is read as 0; the item itself still loads.
    ASSERT_NE(t.m_Tables.m_ITM[2], nullptr);
    EXPECT_EQ(t.m_Tables.m_ITM[2]->m_iSTOIndex, 0);
    EXPECT_THAT(t.m_Log, HasSubstr("GameTable/ITM6 row 3: column 12"));
}

TEST(GameTableManager, ReadsTheOtherTables) {
    // Texts in two languages sit in neighbouring columns and load into one array, Korean at 0 and
    // English at 1: columns 1 and 2 of ALB3 become m_AlbaName[0] and m_AlbaName[1]. Comma lists
    // such as "1,2,5" become vectors of integers in the same order.
    Loaded t(Files{
        {"GameTable/CAT", "h\r\n4|Tops|cat_back|cat_front|1|40\r\n"},
        {"GameTable/SCA", "h\r\n9|Shirts|sca_back|sca_front|0|40\r\n"},
        {"GameTable/ALB3",
         "h\r\n2|카페|Cafe|job_img|job_ani|0.5|30|100|민수|Minsu|boy_face|120|안녕|Hello|853\r\n"},
        {"GameTable/SDT", "h\r\n1|BGM_Title|1|0.75\r\n2|SE_Click|0|1\r\n"},
        {"GameTable/STO", "h\r\n3|가게|Shop|1,2,5|shopbg3\r\n"},
        {"GameTable/PRS", "h\r\n1|preset_1|0,101,853\r\n"},
    });
    const CategoryTable& cat = *t.m_Tables.m_CAT.at(0);
    EXPECT_EQ(cat.m_Index, 4);
    EXPECT_EQ(cat.m_Name, "Tops");
    EXPECT_EQ(cat.m_BackSpriteName, "cat_back");
    EXPECT_EQ(cat.m_FrontSpriteName, "cat_front");
    EXPECT_EQ(cat.m_isShow, 1);
    EXPECT_EQ(cat.m_CategoryIndex, 40);

    const SubCategoryTable& sca = *t.m_Tables.m_SCA.at(0);
    EXPECT_EQ(sca.m_Index, 9);
    EXPECT_EQ(sca.m_isShow, 0);
    EXPECT_EQ(sca.m_MainCatIndex, 40);

    const AlbaTable& job = *t.m_Tables.m_ALB.at(0);
    EXPECT_EQ(job.m_Index, 2);
    EXPECT_EQ(job.m_AlbaName[0], "카페");
    EXPECT_EQ(job.m_AlbaName[1], "Cafe");
    EXPECT_EQ(job.m_ImageFileName, "job_img");
    EXPECT_EQ(job.m_AlbaAniFileName, "job_ani");
    EXPECT_FLOAT_EQ(job.m_NeedMin, 0.5f);
    EXPECT_EQ(job.m_RewardRubyCnt, 30);
    EXPECT_EQ(job.m_OpenPoint, 100);
    EXPECT_EQ(job.m_BoyName[1], "Minsu");
    EXPECT_EQ(job.m_BoyFaceSpriteName, "boy_face");
    EXPECT_EQ(job.m_BoyMaxLovePoint, 120);
    EXPECT_EQ(job.m_BoyTalk[0], "안녕");
    EXPECT_EQ(job.m_BoyTalk[1], "Hello");
    EXPECT_EQ(job.m_RewardItemIndex, 853);
    // Not read from the file: the row's fifteen columns end with the reward item, so this counter
    // has to start at 0.
    EXPECT_EQ(job.m_iCnt, 0);

    ASSERT_EQ(t.m_Tables.m_SDT.size(), 2u);
    EXPECT_EQ(t.m_Tables.m_SDT[0]->m_isBGM, 1);
    EXPECT_FLOAT_EQ(t.m_Tables.m_SDT[0]->m_fDefaultVolume, 0.75f);
    EXPECT_FLOAT_EQ(t.m_Tables.m_SDT[1]->m_fDefaultVolume, 1.0f);

    const StoreTable& store = *t.m_Tables.m_STO.at(0);
    EXPECT_EQ(store.m_StoreName[0], "가게");
    EXPECT_EQ(store.m_StoreName[1], "Shop");
    EXPECT_EQ(store.m_ShowCategory, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(store.m_ImageFileName, "shopbg3");

    const PresetTable& preset = *t.m_Tables.m_PRS.at(0);
    EXPECT_EQ(preset.index, 1);
    EXPECT_EQ(preset.m_PreviewImageFileName, "preset_1");
    EXPECT_EQ(preset.PreviewItmIndexes, (std::vector<int>{0, 101, 853}));

    EXPECT_THAT(t.m_Tables.m_ITM, IsEmpty());  // missing file: an empty table and a log line
    EXPECT_THAT(t.m_Log, HasSubstr("GameTable/ITM6 not found"));
}

TEST(GameTableManager, RowSeparationRules) {
    Loaded t(Files{
        // LF alone: both lines run together into one row, so one store with the rest in its last text.
        {"GameTable/STO", "h\r\n1|A|A|1|img1\n2|B|B|2|img2\r\n"},
        // No final CR LF: the last data row is never read.
        {"GameTable/SCA", "h\r\n1|one|b|f|1|1\r\n2|two|b|f|1|1"},
        // ';' ends a row like CR LF does.
        {"GameTable/CAT", "h\r\n1|one|b|f|1|1;2|two|b|f|1|2\r\n"},
    });
    ASSERT_EQ(t.m_Tables.m_STO.size(), 1u);
    // Splitting the joined row at '|' gives nine fields. The image name is column 4, which holds
    // "img1", the bare LF and the next line's "2"; the four fields after it are ignored, as a row
    // may be longer than needed.
    EXPECT_EQ(t.m_Tables.m_STO[0]->m_ImageFileName, "img1\n2");
    ASSERT_EQ(t.m_Tables.m_SCA.size(), 1u);
    EXPECT_EQ(t.m_Tables.m_SCA[0]->m_Index, 1);
    ASSERT_EQ(t.m_Tables.m_CAT.size(), 2u);
    EXPECT_EQ(t.m_Tables.m_CAT[1]->m_CategoryIndex, 2);
}

TEST(GameTableManager, EmptyKeyFieldsLeaveGapsAndKeepPositions) {
    // Rows 2 to 4 are gaps: an empty column 0, an empty column 1, and a wholly empty line. Each
    // still takes a slot, which is why the row with index 5 lands in slots[4].
    Loaded t(Files{{"GameTable/CAT",
                    "h\r\n"
                    "1|one|b|f|1|1\r\n"
                    "|noindex|b|f|1|1\r\n"
                    "3||b|f|1|1\r\n"
                    "\r\n"
                    "5|five|b|f|1|5\r\n"}});
    const auto& slots = t.m_Tables.m_CAT;
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[0]->m_Index, 1);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(slots[3], nullptr);
    EXPECT_EQ(slots[4]->m_Index, 5);
    // Row 3 does carry the index 3, but its empty name made it a gap, so there is no record to
    // find. The next look-up has to step over three null slots to reach index 5.
    EXPECT_EQ(t.m_Tables.Find_CAT_Table(3), nullptr);
    EXPECT_EQ(t.m_Tables.Find_CAT_Table(5), slots[4].get());
    EXPECT_THAT(t.m_Log, Not(HasSubstr("GameTable/CAT"))) << "gaps are silent";
}

TEST(GameTableManager, FaultyRowsAreSkippedWithALogLineAndTheRestLoads) {
    // Each bad row has one fault: too few fields, a word where a number belongs, or 2147483648,
    // one more than a 32-bit int can hold. The number must be refused, not wrapped to a negative
    // price. Unlike gaps, these rows have text in column 0 and are reported.
    Loaded t(Files{
        {"GameTable/ITM6", std::string(kItemHeader) + "1|0|a|i|r|0|1|0|0|0|0|0\r\n"
                                                      "2|0|short|i|r|0|1\r\n"
                                                      "3|0|b|i|r|zero|1|0|0|0|0|0\r\n"
                                                      "4|0|c|i|r|0|1|2147483648|0|0|0|0\r\n"
                                                      "5|0|d|i|r|0|1|0|0|0|0|0\r\n"},
        {"GameTable/ALB3",
         "h\r\n1|k|e|img|ani|half|1|1|k|e|face|1|k|e|1\r\n2|k|e|img|ani|1.5|1|1|k|e|face|1|k|e|1\r\n"},
        {"GameTable/PRS", "h\r\n1|p|1,x\r\n2|p|\r\n"},
        {"GameTable/SDT", "h\r\nloneword\r\n"},
    });
    const auto& items = t.m_Tables.m_ITM;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->index, 1);
    EXPECT_EQ(items[1], nullptr);
    EXPECT_EQ(items[2], nullptr);
    EXPECT_EQ(items[3], nullptr);
    EXPECT_EQ(items[4]->index, 5);
    // The log counts data rows from 1 and columns from 0, so "row 2" is items[1] and "column 5" is
    // the sixth field.
    for (const char* line : {"GameTable/ITM6 row 2 skipped: 7 fields, needs 12",
                             "GameTable/ITM6 row 3 skipped: column 5 is not an integer (\"zero\")",
                             "GameTable/ITM6 row 4 skipped: column 7 is not an integer (\"2147483648\")",
                             "GameTable/ALB3 row 1 skipped: column 5 is not a decimal number (\"half\")",
                             "GameTable/PRS row 1 skipped: column 2 is not a list of integers (\"1,x\")",
                             "GameTable/SDT row 1 skipped: 1 fields, needs 4"}) {
        EXPECT_THAT(t.m_Log, HasSubstr(line));
    }
    EXPECT_EQ(t.m_Tables.m_ALB.at(0), nullptr);
    EXPECT_FLOAT_EQ(t.m_Tables.m_ALB.at(1)->m_NeedMin, 1.5f);
    EXPECT_EQ(t.m_Tables.m_PRS.at(0), nullptr);
    // An empty list field is valid and gives an empty vector; only a list with a bad element, like
    // "1,x", costs the whole row.
    EXPECT_THAT(t.m_Tables.m_PRS.at(1)->PreviewItmIndexes, IsEmpty());
    EXPECT_EQ(t.m_Tables.m_SDT.at(0), nullptr);
}

TEST(GameTableManager, FindersReturnTheFirstMatchOrNothing) {
    // Every table but SDT repeats an index, and SDT repeats a name, so returning the last match
    // would fail. ALB3 also opens with a gap, which its finder must pass before it reaches index
    // 4.
    Loaded t(Files{
        {"GameTable/ITM6",
         std::string(kItemHeader) + "7|1|first|i|r|0|1|0|0|0|0|0\r\n7|1|second|i|r|0|1|0|0|0|0|0\r\n"},
        {"GameTable/CAT", "h\r\n2|first|b|f|1|1\r\n2|second|b|f|1|1\r\n"},
        {"GameTable/ALB3",
         "h\r\n|gap\r\n4|first|e|i|a|1|1|1|k|e|f|1|k|e|1\r\n4|second|e|i|a|1|1|1|k|e|f|1|k|e|1\r\n"},
        {"GameTable/STO", "h\r\n6|first|e||s\r\n6|second|e||s\r\n"},
        {"GameTable/SDT", "h\r\n1|Click|0|1\r\n2|Click|0|0.5\r\n3|click|0|0.25\r\n"},
    });
    const GameTableManager& m = t.m_Tables;
    ASSERT_NE(m.Find_ITM_Table(7), nullptr);
    EXPECT_EQ(m.Find_ITM_Table(7)->ItemName, "first");
    EXPECT_EQ(m.Find_CAT_Table(2)->m_Name, "first");
    EXPECT_EQ(m.Find_ALB_Table(4)->m_AlbaName[0], "first");
    EXPECT_EQ(m.Find_STO_Table(6)->m_StoreName[0], "first");
    EXPECT_THAT(m.Find_STO_Table(6)->m_ShowCategory, IsEmpty());
    EXPECT_EQ(m.Find_SDT_Table("Click")->m_iIndex, 1);
    EXPECT_EQ(m.Find_SDT_Table("click")->m_iIndex, 3);  // case-sensitive
    EXPECT_EQ(m.Find_SDT_Table("CLICK"), nullptr);
    EXPECT_EQ(m.Find_ITM_Table(8), nullptr);
    EXPECT_EQ(m.Find_CAT_Table(0), nullptr);
    // The gap at the start of ALB3 must not pass for a record with index 0.
    EXPECT_EQ(m.Find_ALB_Table(0), nullptr);
    EXPECT_EQ(m.Find_STO_Table(0), nullptr);
}

TEST(GameTableManager, LoadsOnceSoRecordPointersStayValid) {
    std::map<std::string, std::string> files = {
        {"GameTable/ITM6", std::string(kItemHeader) + "1|0|a|i|r|1|1|10|5|0|0|0\r\n"}};
    GameTableManager tables(test::MapReader(files));
    EXPECT_EQ(tables.Find_ITM_Table(1), nullptr);  // look-ups before loading find nothing
    tables.LoadGameTable();
    ItemTable* item = tables.Find_ITM_Table(1);
    ASSERT_NE(item, nullptr);
    item->m_isBuy = 1;  // a run-time field, written by the game
    // The second call must leave the tables as they are. Rebuilding them would leave pointers held
    // by callers dangling and reset run-time fields, here m_isBuy from 1 back to 0.
    tables.LoadGameTable();
    EXPECT_EQ(tables.Find_ITM_Table(1), item);
    EXPECT_EQ(item->m_isBuy, 1);
    EXPECT_TRUE(tables.IsLoaded());
}

TEST(GameTableManager, WithoutAReaderEveryTableIsEmpty) {
    // A default-constructed manager has no reader to call, so loading must cope with that and
    // leave the tables empty.
    GameTableManager tables;
    tables.LoadGameTable();
    EXPECT_THAT(tables.m_ITM, IsEmpty());
    EXPECT_THAT(tables.m_PRS, IsEmpty());
    EXPECT_EQ(tables.Find_SDT_Table(""), nullptr);
}

TEST(FolderTextReader, ReadsFilesByteForByteUnderTheRoot) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("stylist_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "GameTable");
    {
        // Binary mode keeps CR LF as written on every platform. The enclosing block closes the
        // stream, so the text is on disk before the reader opens it.
        std::ofstream out(root / "GameTable" / "CAT", std::ios::binary);
        out << "h\r\n1|one|b|f|1|1\r\n";
    }
    const TextReader reader = FolderTextReader(root.string());
    EXPECT_EQ(reader("GameTable/CAT"), "h\r\n1|one|b|f|1|1\r\n");
    EXPECT_EQ(reader("GameTable/ITM6"), std::nullopt);
    EXPECT_EQ(reader("GameTable"), std::nullopt);  // a folder is not a text

    // Runs the same reader through a full load: only CAT exists in the folder, and the other
    // tables' missing files must not stop it.
    GameTableManager tables(reader);
    tables.LoadGameTable();
    ASSERT_EQ(tables.m_CAT.size(), 1u);
    EXPECT_EQ(tables.m_CAT[0]->m_Name, "one");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace stylist
