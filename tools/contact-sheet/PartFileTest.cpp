/*
 * Checks PartFile::Parse from both sides: a valid two-layer part keeps its values and order, and
 * each malformed text yields no part but does yield a reason. No case here holds an effect.
 */
#include <gtest/gtest.h>

#include "tools/contact-sheet/PartFile.h"

using stylist::tools::PartFile;

TEST(PartFile, ReadsLayersInFileOrder) {
    std::string error;
    const auto part = PartFile::Parse(
        R"({"layers":[{"image":"a_0.svg","x":10,"y":-4,"width":20,"height":30,"order":4},
                      {"image":"a_1.svg","x":0,"y":0,"width":1,"height":1,"order":36}]})",
        error);
    // Stops the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(part) << error;
    ASSERT_EQ(part->layers.size(), 2u);
    EXPECT_EQ(part->layers[0].image, "a_0.svg");
    EXPECT_EQ(part->layers[0].y, -4);
    EXPECT_EQ(part->layers[1].order, 36);
}

TEST(PartFile, RejectsMalformedParts) {
    const char* cases[] = {
        "",
        "{}",
        R"({"layers":[{"image":"a.svg","x":1,"y":1,"width":1,"height":1}]})",               // no order
        R"({"layers":[{"image":"../a.svg","x":1,"y":1,"width":1,"height":1,"order":1}]})",  // leaves the
                                                                                            // folder
        R"({"layers":[{"image":"a.svg","x":"1","y":1,"width":1,"height":1,"order":1}]})",   // text for a
                                                                                            // number
        R"({"layers":[{"image":"a.svg","x":1,"y":1,"width":1,"height":1,"order":1,"z":2}]})",
        R"({"layers":[]} trailing)",
    };
    for (const char* text : cases) {
        // Fresh for each case, so a reason left by an earlier text can't satisfy the check below.
        std::string error;
        EXPECT_FALSE(PartFile::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
