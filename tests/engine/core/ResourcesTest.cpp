// Resources found by name under a root; missing ones are empty, unsafe names refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Builds a small resource tree in a temporary folder and checks how Resources maps plain names to
// files in it. Tables come from client, while texts, sprites, sounds, parts and layouts have their
// own folders under assets. The fixture rebuilds the tree for each of its tests; the root lookup
// test at the end needs no tree.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        root = fs::path(::testing::TempDir()) / ("resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("client/GameTable/ITM6", "a\tb\r\nc\r\n");
        Write("assets/text/hello", "hi");
        Write("assets/sprites/btn.png", "png");
        Write("assets/sprites/both.svg", "svg");
        Write("assets/sprites/both.png", "png");
        Write("assets/sounds/click.ogg", "ogg");
        Write("assets/parts/dress01.json", "{}");
        Write("assets/layout/Main.json", "{}");
        // Lies where ../secret from client and ../../secret from assets/text would lead, so a name
        // that slipped through would return "outside" instead of an empty string.
        Write("secret", "outside");
    }
    void TearDown() override { fs::remove_all(root); }
    // Binary mode keeps the bytes as given; the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    fs::path root;
};

TEST_F(ResourcesTest, FindsEachKindByName) {
    Resources resources(root);
    EXPECT_EQ(resources.ReadText("GameTable/ITM6"), "a\tb\r\nc\r\n");  // bytes kept
    EXPECT_EQ(resources.ReadText("hello"), "hi");
    EXPECT_EQ(resources.SpritePath("btn"), root / "assets/sprites/btn.png");
    // With both files present, the svg is chosen over the png.
    EXPECT_EQ(resources.SpritePath("both"), root / "assets/sprites/both.svg");
    EXPECT_EQ(resources.SoundPath("click"), root / "assets/sounds/click.ogg");
    EXPECT_EQ(resources.PartPath("dress01"), root / "assets/parts/dress01.json");
    EXPECT_EQ(resources.LayoutPath("Main"), root / "assets/layout/Main.json");
}

TEST_F(ResourcesTest, MissingIsEmptyAndLogged) {
    Resources resources(root);
    base::ScopedLogCapture log;
    EXPECT_EQ(resources.ReadText("GameTable/NOPE"), "");
    EXPECT_EQ(resources.SpritePath("nope"), fs::path());
    EXPECT_EQ(resources.SoundPath("nope"), fs::path());
    // The match is case-sensitive, so it is met by the sprite or sound lookup, not by NOPE.
    EXPECT_THAT(log.Text(), HasSubstr("nope"));
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheRoot) {
    Resources resources(root);
    base::ScopedLogCapture log;
    for (const char* name :
         {"../secret", "../../secret", "GameTable/../../secret", "/etc/passwd", "a//b", "./x", ""}) {
        EXPECT_EQ(resources.ReadText(name), "") << name;
        EXPECT_EQ(resources.SpritePath(name), fs::path()) << name;
    }
    // The explicit length 7 keeps the NUL and the x; cut at the NUL, the name would be hello,
    // which exists.
    EXPECT_EQ(resources.ReadText(std::string_view("hello\0x", 7)), "");
    EXPECT_THAT(log.Text(), HasSubstr("refused"));
}

// An explicit root is returned without having to exist. The variable is unset again before the
// fallback is checked, as it would win otherwise.
TEST(ResourcesRootTest, ConfiguredRootWinsThenEnvironment) {
    EXPECT_EQ(Resources::FindRoot("/some/root"), fs::path("/some/root"));
    ::setenv("STYLIST_RESOURCE_ROOT", "/from/env", 1);
    EXPECT_EQ(Resources::FindRoot(), fs::path("/from/env"));
    ::unsetenv("STYLIST_RESOURCE_ROOT");
    // The dev build falls back to the tree it was built from.
    EXPECT_TRUE(fs::is_directory(Resources::FindRoot() / "engine"));
}

}  // namespace
}  // namespace engine
