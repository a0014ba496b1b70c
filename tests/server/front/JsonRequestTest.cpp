/*
 * Pins down the contract of the request parser. It feeds JSON texts to a JsonRequestParser and
 * checks the decoded select and the ordered fields, or the refusal and its reason. One test takes
 * a good text apart, the other runs a table of bad ones through a single parser, which must still
 * accept a good text afterwards.
 */
#include <gtest/gtest.h>

#include "server/core/JsonRequest.h"

namespace {

TEST(JsonRequest, ReadsAFlatObjectInOrderWithEscapesDecoded) {
    server::JsonRequestParser parser;
    auto request = parser.Parse(
        R"({"select":"changenickname","NickName":"\uAC00\uB098 \"q\" \\ /","Emoji":"\uD83D\uDE00","UserIDLoginKey":"","LoginKey":"-1"})");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->select, "changenickname");
    ASSERT_EQ(request->fields.size(), 5u);
    EXPECT_EQ(request->fields[0].first, "select");
    EXPECT_EQ(request->fields[1].first, "NickName");
    EXPECT_EQ(*request->Get("NickName"), "\xEA\xB0\x80\xEB\x82\x98 \"q\" \\ /");
    EXPECT_EQ(*request->Get("Emoji"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(*request->Get("UserIDLoginKey"), "");
    EXPECT_EQ(request->fields[4].first, "LoginKey");
}

TEST(JsonRequest, RefusesAnythingButAFlatObjectOfTextsWithASelect) {
    const std::pair<const char*, std::string> cases[] = {
        {"array", R"(["select","login"])"},
        {"text", R"("select")"},
        {"nested object", R"({"select":"login","a":{"b":"c"}})"},
        {"nested array", R"({"select":"login","a":["b"]})"},
        {"number value", R"({"select":"login","UserID":12})"},
        {"null value", R"({"select":"login","UserID":null})"},
        {"bool value", R"({"select":"login","x":true})"},
        {"select not a text", R"({"select":1})"},
        {"no select", R"({"GoogleID":"abc"})"},
        {"empty select", R"({"select":""})"},
        {"member twice", R"({"select":"login","UserID":"1","UserID":"2"})"},
        {"trailing bytes", R"({"select":"login"}x)"},
        {"two objects", R"({"select":"login"}{"select":"login"})"},
        {"unterminated", R"({"select":"login")"},
        {"lone surrogate", R"({"select":"login","n":"\uD800"})"},
        {"not UTF-8", "{\"select\":\"login\",\"n\":\"\xC3\x28\"}"},
        {"empty", ""},
    };
    server::JsonRequestParser parser;
    for (const auto& [name, text] : cases) {
        // Starts as null for each case, so a reason left by an earlier refusal cannot pass for
        // this one's.
        const char* why = nullptr;
        EXPECT_FALSE(parser.Parse(text, &why)) << name;
        EXPECT_NE(why, nullptr) << name;
    }
    // The parser is still good after refusals.
    EXPECT_TRUE(parser.Parse(R"({"select":"login"})"));
}

}  // namespace
