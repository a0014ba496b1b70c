// Local one-line files in the data folder.

#include <gtest/gtest.h>

#include "client/app/FileIO.h"
#include "engine/backends/headless/FolderFiles.h"
#include "engine/backends/headless/HeadlessDevice.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

// Declaration order matters here: the files and the device are built from the folder's path, and
// the FileIO keeps pointers to both, so it comes last and is destroyed first.
class FileIOTest : public ::testing::Test {
  protected:
    test::TempFolder m_Data;
    engine::FolderFiles m_Files{m_Data.Path()};
    engine::HeadlessDevice m_Device{{m_Data.Path(), m_Data.Path(), "device", "en", 0.0}, nullptr};
    FileIO m_FileIO{&m_Files, &m_Device};
};

TEST_F(FileIOTest, WritingTwiceKeepsTheSecondText) {
    EXPECT_TRUE(m_FileIO.writeStringToFile("0,1", "OptionState"));
    EXPECT_TRUE(m_FileIO.writeStringToFile("1,1", "OptionState"));
    // Writing replaces the old text and adds a line break, which reading takes off again.
    EXPECT_EQ(m_Data.Read("OptionState"), "1,1\n");
    EXPECT_EQ(m_FileIO.readStringFromFile("OptionState"), "1,1");
    EXPECT_EQ(m_FileIO.pathForDocumentsFile("OptionState"), m_Data.Path() / "OptionState");
}

TEST_F(FileIOTest, OnlyTheFirstLineIsRead) {
    m_Data.Write("CurCostumeState", "1,2,3\r\nsecond\nthird\n");
    // The carriage return before the line break is removed too, so a file with Windows line ends
    // reads the same.
    EXPECT_EQ(m_FileIO.readStringFromFile("CurCostumeState"), "1,2,3");
    m_Data.Write("NoBreak", "last line without a break");
    EXPECT_EQ(m_FileIO.readStringFromFile("NoBreak"), "last line without a break");
}

TEST_F(FileIOTest, MissingAndEmptyFilesYieldNothing) {
    EXPECT_EQ(m_FileIO.readStringFromFile("NeverWritten"), std::nullopt);
    m_Data.Write("Empty", "");
    // An empty file counts as nothing stored, just like a missing one, and not as an empty string.
    EXPECT_EQ(m_FileIO.readStringFromFile("Empty"), std::nullopt);
    EXPECT_EQ(m_FileIO.readStringFromFile("../escape"), std::nullopt) << "names stay inside the data folder";
    // Writing refuses a name that leads out of the folder, just as reading does.
    EXPECT_FALSE(m_FileIO.writeStringToFile("x", "../escape"));
}

}  // namespace
}  // namespace stylist
