/*
 * Checks that a typed transfer code is cleaned of spaces, dashes and line ends, raised to upper
 * case and accepted only as exactly 12 characters of its alphabet, with std::nullopt for anything
 * else.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/TransferCode.h"

namespace {

TEST(TransferCode, ReadsWhatAPlayerTypesOrPastes) {
    struct Case {
        std::string typed;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"ABCD2345WXYZ", "ABCD2345WXYZ"},
        {"abcd 2345 wxyz", "ABCD2345WXYZ"},
        {" ABCD-2345-WXYZ\r\n", "ABCD2345WXYZ"},
        {"ABCD2345WXY", std::nullopt},    // 11 characters
        {"ABCD2345WXYZ2", std::nullopt},  // 13
        {"ABCD2345WXY0", std::nullopt},   // look-alikes are not in the alphabet
        {"ABCD2345WXYO", std::nullopt},
        {"ABCD2345WXYI", std::nullopt},
        {"ABCD2345WXY1", std::nullopt},
        {"ABCD2345WXY_", std::nullopt},
        {"ABCD2345WX\xEC\xBD\x94", std::nullopt},  // a Hangul syllable
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(base::NormalizeTransferCode(c.typed), c.code) << c.typed;
    EXPECT_EQ(base::GroupTransferCode("ABCD2345WXYZ"), "ABCD 2345 WXYZ");
    // Grouping adds spaces that normalizing drops again, so a code copied in its displayed form
    // reads back as the same code.
    EXPECT_EQ(base::NormalizeTransferCode(base::GroupTransferCode("ABCD2345WXYZ")), "ABCD2345WXYZ");
}

}  // namespace
