/*
 * Follows requests and answers through all their layers. A record is written as JSON, enciphered
 * and turned into Base64, and a request body also form-encodes that under the name "data"; an
 * answer line is only enciphered and turned into Base64. Decoding undoes the layers in reverse
 * order, and a failure in one of them gives an empty optional.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OpenSslCli.h"
#include "protocol/Base64.h"
#include "protocol/JsonWriter.h"
#include "protocol/RequestEnvelope.h"

namespace {

using protocol::Cipher;
using protocol::Record;
using ::testing::ContainsRegex;
using ::testing::Not;

// 32 bytes, which makes the cipher AES-256 and has to agree with the algorithm named to openssl
// below.
const std::string kKey = "0123456789abcdefFEDCBA9876543210";

Cipher MakeCipher() {
    std::string error;
    return *Cipher::Create(kKey, &error);
}

// The order of the calls is the order of the JSON members, and empty values are written too, so
// both affect the ciphertext.
Record SignInRecord() {
    Record record;
    record.Set("select", "login");
    record.Set("GoogleID", "device-1");
    record.Set("GoogleUserNickName", "");
    record.Set("UserNickName", "\xEA\xB0\x80\xEB\x82\x98");
    record.Set("UserIDLoginKey", "");
    record.Set("LoginKey", "-1");
    return record;
}

TEST(RequestEnvelope, IsBase64OfTheEncipheredJson) {
    const std::string json = protocol::WriteJsonObject(SignInRecord());
    // The JSON is settled first, so a later mismatch must come from the cipher or the Base64 step.
    ASSERT_EQ(
        json,
        R"({"select":"login","GoogleID":"device-1","GoogleUserNickName":"","UserNickName":"\uAC00\uB098",)"
        R"("UserIDLoginKey":"","LoginKey":"-1"})");
    std::string error;
    std::optional<std::string> expected =
        protocol_test::RunOpenSsl(protocol_test::EncArgs("aes-256-cbc", kKey, {"-a", "-A"}), json, &error);
    ASSERT_TRUE(expected.has_value()) << error;
    while (!expected->empty() && expected->back() == '\n') expected->pop_back();
    EXPECT_EQ(protocol::EncodeRequest(MakeCipher(), SignInRecord()), *expected);
}

TEST(RequestEnvelope, FormBodyCarriesNoRawReservedCharacters) {
    const Cipher cipher = MakeCipher();
    const std::string body = protocol::BuildRequestBody(cipher, SignInRecord());
    ASSERT_EQ(body.rfind("data=", 0), 0u);
    // Five is the length of "data=". A raw '+' from Base64 would be read back as a space, and a
    // raw '&' would end the field.
    EXPECT_THAT(body.substr(5), Not(ContainsRegex("[+/=&]")));
    EXPECT_EQ(protocol::DecodeRequestBody(cipher, body), protocol::WriteJsonObject(SignInRecord()));

    // The three bodies fail at different layers: no field, a broken escape, and a '+' that turns
    // into a space, which Base64 does not allow.
    EXPECT_FALSE(protocol::DecodeRequestBody(cipher, "").has_value());
    EXPECT_FALSE(protocol::DecodeRequestBody(cipher, "data=%ZZ").has_value());
    EXPECT_FALSE(protocol::DecodeRequestBody(cipher, "data=not+base64").has_value());
}

TEST(RequestEnvelope, AnswersRoundTripAndBadBodiesAreRefused) {
    const Cipher cipher = MakeCipher();
    const std::string line = "login?1&abc`\xEA\xB0\x80&";
    const std::string body = protocol::EncodeAnswer(cipher, line);
    EXPECT_EQ(protocol::DecodeAnswer(cipher, body), line);
    EXPECT_EQ(protocol::DecodeAnswer(cipher, body + "\r\n"), line);

    const std::string wrongKey = "FEDCBA98765432100123456789abcdef";
    const std::optional<Cipher> other = Cipher::Create(wrongKey, nullptr);
    ASSERT_TRUE(other.has_value());
    const std::optional<std::string> underWrongKey = protocol::DecodeAnswer(*other, body);
    // A wrong key usually breaks the padding, but garbage can end in valid padding by chance, so
    // the test only asks that the line does not come back.
    EXPECT_NE(underWrongKey, line);

    // "AAAA" and the encoded "x" are proper Base64, but they decode to three bytes and one byte,
    // not to whole cipher blocks.
    const std::vector<std::string> badBodies = {"", "\r\n", "<html>502</html>", "AAAA",
                                                protocol::Base64Encode("x")};
    for (const std::string& bad : badBodies) {
        EXPECT_FALSE(protocol::DecodeAnswer(cipher, bad).has_value()) << bad;
    }
}

}  // namespace
