// The shipped content has everything the client's code and layouts ask for by
// name: every sound the code plays has a sound-table row and a clip, every
// text code it shows has a Korean and an English text, and every picture the
// layouts and the code name exists. Names decided at run time from the tables
// are checked against the content by content_shipped_test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "client/app/SFXManager.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/TextReader.h"
#include "tests/content/CodeReferences.h"
#include "tests/content/LayoutReferences.h"

namespace fs = std::filesystem;

namespace stylist::content {
namespace {

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

const std::string kRoot = STYLIST_SOURCE_ROOT;

bool ExistsWithExtension(const std::string& folder, const std::string& name,
                         std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions)
        if (fs::is_regular_file(kRoot + "/" + folder + "/" + name + ext)) return true;
    return false;
}
bool SpriteExists(const std::string& name) {
    return ExistsWithExtension("assets/sprites", name, {".svg", ".png"});
}
bool ClipExists(const std::string& name) {
    return ExistsWithExtension("assets/sounds", name, {".wav", ".ogg"});
}

// A name with a "{0}" placeholder (filled with a number at run time) asks for at
// least one picture of that form; the table checks cover the exact numbers.
bool SpritePatternExists(const std::string& pattern) {
    std::string expr;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close == std::string::npos) return false;
            expr += "[0-9]+";
            i = close;
        } else {
            if (std::string_view("\\^$.|?*+()[]").find(pattern[i]) != std::string_view::npos) expr += '\\';
            expr += pattern[i];
        }
    }
    const std::regex name(expr);
    for (const auto& entry : fs::directory_iterator(kRoot + "/assets/sprites")) {
        const std::string ext = entry.path().extension().string();
        if ((ext == ".svg" || ext == ".png") && std::regex_match(entry.path().stem().string(), name))
            return true;
    }
    return false;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ContentForCode : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_Code = new CodeReferences();
        s_Code->AddTree(kRoot, "client");
        s_Layouts = new LayoutReferences();
        for (const auto& entry : fs::directory_iterator(kRoot + "/assets/layout")) {
            if (entry.path().extension() != ".json") continue;
            std::string error;
            if (!s_Layouts->AddFile(entry.path().filename().string(), Slurp(entry.path()), error))
                s_LayoutErrors.push_back(error);
        }
        s_Tables = new GameTableManager(FolderTextReader(kRoot + "/client"));
        s_Tables->LoadGameTable();
        for (int language : {0, 1}) {
            s_Texts[language] = new ErrorList(FolderTextReader(kRoot + "/client"));
            s_Texts[language]->Load_ErrorListFile(ErrorList::kErrorListFile, language);
        }
    }
    static void TearDownTestSuite() {
        delete s_Code;
        delete s_Layouts;
        delete s_Tables;
        for (ErrorList*& texts : s_Texts) delete texts;
    }

    // Every sound name the code passes to the sound player, "Battle" standing for its five clips.
    static std::vector<Reference> PlayedSounds() {
        std::vector<Reference> played;
        for (Reference& ref : s_Code->StringArguments("PlaySound", 0)) {
            if (ref.m_Value != SFXManager::kBattleName) {
                played.push_back(std::move(ref));
                continue;
            }
            for (int i = 1; i <= SFXManager::kBattleCount; ++i) {
                Reference each = ref;
                each.m_Value = "Battle0" + std::to_string(i);
                played.push_back(each);
            }
        }
        return played;
    }

    static std::vector<Reference> TextCodes() {
        std::vector<Reference> codes = s_Code->IntArguments("GetErrorText", 0);
        // The windows' one-line helpers `Text(code)`; `row.Text(column, ...)` is a table read.
        for (Reference& ref : s_Code->IntArguments("Text", 0, false)) codes.push_back(std::move(ref));
        for (Reference& ref : s_Code->IntConstantsNamed(R"(kText\w*|k\w*TextCode|k\w*ErrorCode)"))
            codes.push_back(std::move(ref));
        return codes;
    }

    static std::vector<Reference> CodeSprites() {
        std::vector<Reference> sprites;
        for (const char* setter :
             {"SetSpriteName", "SetNormalSprite", "SetPressedSprite", "SetDisabledSprite"})
            for (Reference& ref : s_Code->StringArguments(setter, 0)) sprites.push_back(std::move(ref));
        for (const char* field : {"m_SpriteName", "m_NormalSprite", "m_PressedSprite", "m_DisabledSprite"})
            for (Reference& ref : s_Code->StringAssignments(field)) sprites.push_back(std::move(ref));
        return sprites;
    }

    static CodeReferences* s_Code;
    static LayoutReferences* s_Layouts;
    static std::vector<std::string> s_LayoutErrors;
    static GameTableManager* s_Tables;
    static ErrorList* s_Texts[2];
};
CodeReferences* ContentForCode::s_Code = nullptr;
LayoutReferences* ContentForCode::s_Layouts = nullptr;
std::vector<std::string> ContentForCode::s_LayoutErrors;
GameTableManager* ContentForCode::s_Tables = nullptr;
ErrorList* ContentForCode::s_Texts[2] = {nullptr, nullptr};

// The scan reads what it should: if a pattern stopped matching, the checks below
// would pass on nothing. The names here are the ones the client must use.
TEST_F(ContentForCode, ScanSeesTheClientsReferences) {
    EXPECT_GT(s_Code->FileCount(), 50u);
    EXPECT_THAT(s_LayoutErrors, IsEmpty());
    auto values = [](const auto& refs) {
        std::set<std::string> v;
        for (const auto& r : refs) v.insert(r.m_Value);
        return v;
    };
    const std::set<std::string> sounds = values(PlayedSounds());
    EXPECT_THAT(sounds, IsSupersetOf({"DM-CGS-01", "Casual Theme #5"}));
    const std::set<std::string> sprites = values(CodeSprites());
    EXPECT_THAT(sprites, IsSupersetOf({"title_kor", "title_eng"}));
    EXPECT_GE(values(TextCodes()).size(), 10u);
    EXPECT_GE(s_Layouts->m_Sprites.size(), 50u);
    EXPECT_GE(s_Layouts->m_LabelCodes.size(), 20u);
    // A constant the scan cannot read is a name it cannot check.
    for (const std::string& use : s_Code->Unresolved())
        ADD_FAILURE() << use << ": a constant the content check cannot resolve to a name or code";
}

TEST_F(ContentForCode, EverySoundTheCodePlaysHasARowAndAClip) {
    ASSERT_FALSE(s_Tables->m_SDT.empty());
    for (const Reference& ref : PlayedSounds()) {
        EXPECT_NE(s_Tables->Find_SDT_Table(ref.m_Value), nullptr)
            << ref.Where() << ": sound without a row in GameTable/SDT";
        EXPECT_TRUE(ClipExists(ref.m_Value)) << ref.Where() << ": sound without a clip in assets/sounds";
    }
    // The sound player picks one of these for "Battle" whoever asks for it.
    for (int i = 1; i <= SFXManager::kBattleCount; ++i) {
        const std::string name = "Battle0" + std::to_string(i);
        EXPECT_NE(s_Tables->Find_SDT_Table(name), nullptr) << name;
        EXPECT_TRUE(ClipExists(name)) << name;
    }
    for (const LayoutReference& ref : s_Layouts->m_SoundClips)
        EXPECT_TRUE(ClipExists(ref.m_Value))
            << ref.m_Where << ": effect sound \"" << ref.m_Value << "\" without a clip in assets/sounds";
}

TEST_F(ContentForCode, EveryTextCodeHasBothLanguages) {
    ASSERT_FALSE(s_Texts[0]->m_ErrorList.empty());
    ASSERT_EQ(s_Texts[0]->m_ErrorList.size(), s_Texts[1]->m_ErrorList.size());
    auto check = [](const std::string& where, const std::string& code) {
        const int index = std::stoi(code);
        EXPECT_FALSE(s_Texts[0]->GetErrorText(index).empty())
            << where << ": text code " << code << " without a Korean text in GameTable/ErrorList";
        EXPECT_FALSE(s_Texts[1]->GetErrorText(index).empty())
            << where << ": text code " << code << " without an English text in GameTable/ErrorList";
    };
    for (const Reference& ref : TextCodes()) check(ref.Where(), ref.m_Value);
    for (const LayoutReference& ref : s_Layouts->m_LabelCodes)
        check(ref.m_Where + " (label id)", ref.m_Value);
}

TEST_F(ContentForCode, EveryPictureNamedExists) {
    for (const LayoutReference& ref : s_Layouts->m_Sprites)
        EXPECT_TRUE(SpriteExists(ref.m_Value))
            << ref.m_Where << ": sprite \"" << ref.m_Value << "\" not in assets/sprites";
    for (const Reference& ref : CodeSprites()) {
        if (ref.m_Value.empty()) continue;  // clears the picture
        const bool pattern = ref.m_Value.find('{') != std::string::npos;
        EXPECT_TRUE(pattern ? SpritePatternExists(ref.m_Value) : SpriteExists(ref.m_Value))
            << ref.Where() << ": sprite not in assets/sprites";
    }
}

}  // namespace
}  // namespace stylist::content
