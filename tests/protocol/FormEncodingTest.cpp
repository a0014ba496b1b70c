/*
 * Checks the percent-encoding of form values and the reading of one named field from a body, then
 * sends all 256 byte values through both.
 */
#include <gtest/gtest.h>

#include "protocol/FormEncoding.h"

namespace {

using protocol::BuildFormBody;
using protocol::FormEncodeValue;
using protocol::FormFieldValue;

TEST(FormEncoding, EncodesEverythingButUnreservedCharacters) {
    EXPECT_EQ(FormEncodeValue("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(FormEncodeValue("a+b/c=d"), "a%2Bb%2Fc%3Dd");  // Base64's own characters
    // A space is written as %20, never '+', though the reader below takes either; hex digits are
    // written in upper case and read in both.
    EXPECT_EQ(FormEncodeValue(" &%?\n"), "%20%26%25%3F%0A");
    EXPECT_EQ(FormEncodeValue("\xEA\xB0\x80"), "%EA%B0%80");
    EXPECT_EQ(BuildFormBody("data", "q+/w=="), "data=q%2B%2Fw%3D%3D");
}

TEST(FormEncoding, ReadsOneFieldOfABody) {
    struct Case {
        std::string body;
        // An empty string means the field is there without a value, with or without '='. No value
        // means that the field is missing or its escape is malformed.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"data=abc", "abc"},
        {"other=1&data=x%2By%2f%3D", "x+y/="},
        {"data=a+b", "a b"},  // a raw '+' is a space
        {"d%61ta=1", "1"},    // names are decoded too
        {"&&data=1&", "1"},
        {"data=1&data=2", "1"},  // the first one counts
        {"data=", ""},
        {"data", ""},
        {"", std::nullopt},
        {"dat=1&datas=2", std::nullopt},
        {"data=%2", std::nullopt},  // escape cut short
        {"data=%zz", std::nullopt},
        {"data=ab%", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FormFieldValue(c.body, "data"), c.value) << c.body;
}

TEST(FormEncoding, RoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(FormFieldValue(BuildFormBody("data", all), "data"), all);
}

}  // namespace
