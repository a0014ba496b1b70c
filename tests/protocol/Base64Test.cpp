/*
 * Checks Base64 coding against fixed vectors, by round trips of binary data, and with texts the
 * decoder must refuse by returning an empty optional.
 */
#include <gtest/gtest.h>

#include "protocol/Base64.h"

namespace {

using protocol::Base64Decode;
using protocol::Base64Encode;

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // 37 leaves 1 when divided by 3, so the lengths 0, 37, 74 and so on need no, two and one pad
    // characters in turn.
    for (std::size_t len = 0; len <= all.size(); len += 37) {
        EXPECT_EQ(Base64Decode(Base64Encode(all.substr(0, len))), all.substr(0, len));
    }
}

TEST(Base64, RejectsAnythingNotStrictlyEncoded) {
    // "Zh==" differs from "Zg==" only in bits that padding leaves unused; accepting it would give
    // the byte "f" two spellings.
    for (const char* bad : {
             "Zg=",       // length not a multiple of four
             "Zg",        //
             "Z===",      // three pad characters
             "====",      //
             "Zg==Zg==",  // padding in the middle
             "Zm9v\n",    // line break
             " Zm9v",     // leading space
             "Zm 9v",     //
             "Zm9v!A==",  // outside the alphabet
             "ab-_",      // URL-safe alphabet
             "Zh==",      // non-zero pad bits
             "Zm9=",      //
             "Zm=v",      // '=' before a data character
         }) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
    // The explicit length keeps the NUL in the input. As a plain C string it would end after three
    // characters and test only the length rule.
    EXPECT_FALSE(Base64Decode(std::string("Zm9\0", 4)).has_value());
}

}  // namespace
