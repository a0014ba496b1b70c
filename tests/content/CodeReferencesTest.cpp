// The scans behind the content check, on small sources and layouts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/content/CodeReferences.h"
#include "tests/content/LayoutReferences.h"

namespace stylist::content {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Sorting makes the comparisons below independent of the order in which the scan finds things.
// Duplicates are kept, so the size of the result still counts uses rather than distinct values.
std::vector<std::string> Values(const std::vector<Reference>& refs) {
    std::vector<std::string> v;
    for (const Reference& r : refs) v.push_back(r.m_Value);
    std::sort(v.begin(), v.end());
    return v;
}

TEST(CodeReferences, FindsLiteralsAndConstantsPassedToACall) {
    CodeReferences refs;
    // The three constants use the three initialiser forms the scan has to read: `= "..."`, `{...}`
    // and `(...)`. They sit in the header while the calls are in the .cpp, so resolving them also
    // crosses files.
    refs.AddFile("app/Stage.h", R"src(
struct Stage {
    static constexpr const char* kTitleEffect = "DM-CGS-01";  // played first
    static constexpr const char* kTitleMusic{"Casual Theme #5"};
    static inline const std::string kVoteSound("Vote");
};)src");
    // Five values are expected from this body. The two commented calls are blanked, the `?:` gives
    // both "Vote" and "Error", the escaped quotes come back unescaped, the variable m_SoundName
    // gives nothing, and the PlaySound inside Other's string is text rather than a call.
    refs.AddFile("app/Stage.cpp", R"src(
void Stage::Title() {
    // PlaySound("InAComment");
    /* PlaySound("InABlock"); */
    sfx->PlaySound(kTitleEffect, false, 1.0f);
    Main::m_SFXManager->PlaySound(Stage::kTitleMusic);
    sfx->PlaySound(win ? kVoteSound : "Error", true);
    sfx->PlaySound("say \"hi\"");
    sfx->PlaySound(m_SoundName);
    Other("PlaySound(\"NotACall\")");
})src");
    const std::vector<Reference> found = refs.StringArguments("PlaySound", 0);
    EXPECT_EQ(Values(found),
              (std::vector<std::string>{"Casual Theme #5", "DM-CGS-01", "Error", "Vote", "say \"hi\""}));
    // where: the call's own file and line, and the constant it went through
    const auto effect =
        std::find_if(found.begin(), found.end(), [](auto& r) { return r.m_Value == "DM-CGS-01"; });
    ASSERT_NE(effect, found.end());
    EXPECT_EQ(effect->Where(), "app/Stage.cpp:5: \"DM-CGS-01\" (kTitleEffect)");
    EXPECT_THAT(refs.Unresolved(), IsEmpty());
}

// Two classes define kTextSaved with different values, so a lookup by bare name would be
// ambiguous. BetaRequests.cpp must get 130 from Beta.h, while the qualified use in Gamma.cpp must
// get 104 from Alpha.h.
TEST(CodeReferences, ResolvesAConstantToItsOwnClass) {
    CodeReferences refs;
    refs.AddFile("a/Alpha.h",
                 "static constexpr int kTextSaved = 104;\nstatic constexpr int kMainPanelId = 700;");
    refs.AddFile("b/Beta.h", "static constexpr int kTextSaved = 130;");
    refs.AddFile("b/BetaRequests.cpp", "void F() { Queue(Text(kTextSaved)); Queue(Text(121)); }");
    refs.AddFile("c/Gamma.cpp", "void G() { list->GetErrorText(Alpha::kTextSaved); row.Text(3, m_Name); }");
    refs.AddFile("d/Delta.cpp", R"src(
static constexpr int kTextLocal = 140;
std::string Text(int code) { return list->GetErrorText(code); }
void H() { Show(Text(kTextLocal)); Show(Text(kTextNowhere)); })src");

    // The definition `Text(int code)` in Delta.cpp looks like a call to the scan, but "int code"
    // holds neither a number nor a constant, so it adds no value.
    EXPECT_EQ(Values(refs.IntArguments("Text", 0, false)), (std::vector<std::string>{"121", "130", "140"}));
    EXPECT_EQ(Values(refs.IntArguments("GetErrorText", 0)), (std::vector<std::string>{"104"}));
    // member calls such as row.Text(3, ...) read a table, they name no text
    EXPECT_EQ(Values(refs.IntArguments("Text", 0, true)).size(), 4u);
    // kTextNowhere was met by both scans for Text above. The set keeps one entry for the same
    // file, line and name, and it is filled by those scans, so this check has to come after them.
    ASSERT_EQ(refs.Unresolved().size(), 1u);
    EXPECT_EQ(*refs.Unresolved().begin(), "d/Delta.cpp:4: kTextNowhere");
    // The pattern must cover the whole name, which leaves out kMainPanelId and its 700.
    EXPECT_EQ(Values(refs.IntConstantsNamed(R"(kText\w*)")), (std::vector<std::string>{"104", "130", "140"}));
}

TEST(CodeReferences, FindsAssignedNamesButNotComparisons) {
    CodeReferences refs;
    refs.AddFile("x/Login.cpp", R"src(
constexpr const char* kTitleKor = "title_kor";
void F(Sprite* s, bool eng) {
    s->m_SpriteName = eng ? "title_eng" : kTitleKor;
    if (s->m_SpriteName == "not_a_sprite") {}
    s->m_SpriteNameOld = "other_field";
    s->SetSpriteName(engine::Format("shopbg{0}", m_Index));
})src");
    // The `==` comparison and the longer name m_SpriteNameOld must both stay out, while the two
    // branches of the `?:` both count.
    EXPECT_EQ(Values(refs.StringAssignments("m_SpriteName")),
              (std::vector<std::string>{"title_eng", "title_kor"}));
    // The literal lies inside a nested Format call. The comma there is not at the top level, so
    // the whole Format(...) is argument 0 and its literal is found.
    EXPECT_EQ(Values(refs.StringArguments("SetSpriteName", 0)), (std::vector<std::string>{"shopbg{0}"}));
}

TEST(LayoutReferences, ReadsPicturesLabelCodesAndClips) {
    LayoutReferences layout;
    std::string error;
    ASSERT_TRUE(layout.AddFile("w.json", R"({"nodes": [
        {"name": "Win", "id": 20001, "sprite": "panel_frame", "children": [
            {"name": "Title", "kind": "label", "id": 20050, "text": "x"},
            {"name": "Clock", "kind": "label", "id": 731},
            {"name": "Last", "kind": "label", "id": 20700},
            {"name": "Past", "kind": "label", "id": 20701},
            {"name": "Ok", "kind": "button", "sprite": "btn_normal", "pressedSprite": "btn_pressed",
             "components": [{"type": "EffectSound", "fields": {"m_Clip": "Popup"}}]}
        ]}]})",
                               error))
        << error;
    std::vector<std::string> sprites, codes;
    for (const auto& r : layout.m_Sprites) sprites.push_back(r.m_Value);
    for (const auto& r : layout.m_LabelCodes) codes.push_back(r.m_Value);
    // This list is not sorted, so it also fixes the walk order: a node before its children, and
    // "sprite" before "pressedSprite".
    EXPECT_EQ(sprites, (std::vector<std::string>{"panel_frame", "btn_normal", "btn_pressed"}));
    // Win has an id in the range but is no label, 731 lies below the range, 20700 is the last code
    // still included and 20701 is just past it.
    EXPECT_EQ(codes, (std::vector<std::string>{"20050", "20700"}));  // labels in the range only
    ASSERT_EQ(layout.m_SoundClips.size(), 1u);
    EXPECT_EQ(layout.m_SoundClips[0].m_Where, "w.json: Win/Ok");
    EXPECT_EQ(layout.m_SoundClips[0].m_Value, "Popup");

    // Two different refusals follow: text that does not parse, and valid JSON without a "nodes"
    // array.
    EXPECT_FALSE(layout.AddFile("bad.json", "{\"nodes\": [", error));
    EXPECT_THAT(error, HasSubstr("bad.json"));
    EXPECT_FALSE(layout.AddFile("flat.json", "{\"parent\": \"UI Root (2D)\"}", error));
}

}  // namespace
}  // namespace stylist::content
