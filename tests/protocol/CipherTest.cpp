/*
 * Checks the AES-CBC cipher against the openssl command line for the three key sizes, then against
 * a known block, by round trips and with damaged ciphertexts. Both sides use a zero IV and PKCS7
 * padding, so one key and one text give one ciphertext and the bytes can be compared directly. The
 * openssl program must be found on the PATH, or the tests that call it fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OpenSslCli.h"
#include "protocol/Cipher.h"

namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

using protocol::Cipher;
using protocol_test::EncArgs;
using protocol_test::RunOpenSsl;
using protocol_test::ToHex;

// For keys of 16, 24 or 32 bytes only: the optional is dereferenced whatever the check found.
// EXPECT is used because ASSERT works only in functions that return void.
Cipher MakeCipher(std::string_view key) {
    std::string error;
    std::optional<Cipher> cipher = Cipher::Create(key, &error);
    EXPECT_TRUE(cipher.has_value()) << error;
    return *cipher;
}

struct KeyCase {
    const char* algorithm;
    std::string key;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.algorithm << " with a " << c.key.size() << "-byte key";
}

// 32 bytes made of six Hangul syllables (3 bytes each) and 14 ASCII bytes:
// the key is the text's UTF-8 bytes as they are.
const std::string kHangulKey =
    "\xEC\x8A\xA4\xED\x83\x80\xEC\x9D\xBC\xEB\xA6\xAC\xEC\x8A\xA4\xED\x8A\xB8key-0123456789";

const std::vector<std::string> kPlaintexts = {
    "",
    "a",
    "0123456789abcdef",   // one whole block: a full block of padding follows
    "0123456789abcdefX",  // one byte into the second block
    R"({"select":"login","GoogleID":"device-1","UserNickName":"\uAC00\uB098","UserIDLoginKey":"","LoginKey":"-1"})",
    std::string(1000, 'z') + std::string("\0\x01\xFF", 3),
};

class CipherAgainstOpenSsl : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CipherAgainstOpenSsl, CiphertextIsByteExact) {
    const KeyCase& param = GetParam();
    // Guards the table itself: a key of another length is a mistake in the case, not in the
    // cipher.
    ASSERT_THAT(param.key.size(), AnyOf(16u, 24u, 32u));
    const Cipher cipher = MakeCipher(param.key);
    for (const std::string& plain : kPlaintexts) {
        SCOPED_TRACE("plaintext of " + std::to_string(plain.size()) + " bytes");
        std::string error;
        const std::optional<std::string> expected =
            RunOpenSsl(EncArgs(param.algorithm, param.key), plain, &error);
        ASSERT_TRUE(expected.has_value()) << error;
        // Compared as hex so that a mismatch prints readable text.
        EXPECT_EQ(ToHex(cipher.Encrypt(plain)), ToHex(*expected));

        // -a asks openssl for Base64 and -A for a single line; without -A long output would be
        // broken into lines and never match.
        std::optional<std::string> base64 =
            RunOpenSsl(EncArgs(param.algorithm, param.key, {"-a", "-A"}), plain, &error);
        ASSERT_TRUE(base64.has_value()) << error;
        while (!base64->empty() && base64->back() == '\n') base64->pop_back();
        EXPECT_EQ(cipher.EncryptToBase64(plain), *base64);

        // Decrypts openssl's bytes and not our own, so an error made alike in Encrypt and Decrypt
        // cannot cancel itself out.
        const std::optional<std::string> back = cipher.Decrypt(*expected);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, plain);
    }
}

// The algorithm name has to agree with the key's length in bytes: 16, 24 or 32. The Hangul key has
// 20 characters but 32 bytes, so it fits aes-256.
INSTANTIATE_TEST_SUITE_P(KeySizes, CipherAgainstOpenSsl,
                         ::testing::Values(KeyCase{"aes-128-cbc", "sixteen-byte-key"},
                                           KeyCase{"aes-192-cbc", "twenty-four-byte-key-abc"},
                                           KeyCase{"aes-256-cbc", "0123456789abcdefFEDCBA9876543210"},
                                           KeyCase{"aes-256-cbc", kHangulKey}));

TEST(Cipher, FirstBlockMatchesPublishedAesVector) {
    // With a zero IV the first CBC block is the bare block cipher, so the
    // published AES-128 example vector applies.
    std::string key;
    for (int i = 0; i < 16; ++i) key += static_cast<char>(i);
    const char raw[] = "\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF";
    // The length is given because the first byte is NUL, which would make a C string empty, and
    // because the array has a 17th byte, its terminator.
    const std::string plainBlock(raw, 16);
    const std::string cipherText = MakeCipher(key).Encrypt(plainBlock);
    // A text of exactly one block is followed by a whole block of padding, so only the first 16
    // bytes belong to the vector.
    ASSERT_EQ(cipherText.size(), 32u);
    EXPECT_EQ(ToHex(cipherText.substr(0, 16)), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(Cipher, RejectsKeysOfOtherLengthsWithoutShowingThem) {
    // The lengths are 0, 15, 20 and 33 bytes.
    for (const std::string key :
         {"", "fifteen-bytes!!", "twenty-bytes-secret!", "thirty-three-bytes-secret-key-xyz"}) {
        std::string error;
        EXPECT_FALSE(Cipher::Create(key, &error).has_value()) << key.size();
        EXPECT_THAT(error, HasSubstr(std::to_string(key.size())));
        // Every string contains the empty string, so the check below could not hold for an empty
        // key.
        if (!key.empty()) {
            EXPECT_THAT(error, Not(HasSubstr(key)));
        }
    }
    // A caller that does not want the reason may pass null.
    EXPECT_FALSE(Cipher::Create("short", nullptr).has_value());
}

TEST(Cipher, RoundTripsEveryLengthAndIsDeterministic) {
    const Cipher cipher = MakeCipher("0123456789abcdefFEDCBA9876543210");
    std::string plain;
    for (int n = 0; n <= 70; ++n) {
        const std::string encrypted = cipher.Encrypt(plain);
        // Padding adds 1 to 16 bytes: 15 bytes of text give 16, 16 give 32 and 70 give 80.
        EXPECT_EQ(encrypted.size(), (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(encrypted, cipher.Encrypt(plain));
        EXPECT_EQ(cipher.Decrypt(encrypted), plain);
        EXPECT_EQ(cipher.DecryptFromBase64(cipher.EncryptToBase64(plain)), plain);
        plain += static_cast<char>(n * 37);
    }
}

TEST(Cipher, CopiesOutliveTheOriginal) {
    std::optional<Cipher> copy;
    {
        // The inner scope destroys the original first, so a copy that merely pointed into it would
        // fail below.
        const Cipher original = MakeCipher("sixteen-byte-key");
        copy = original;
    }
    EXPECT_EQ(copy->Decrypt(copy->Encrypt("still keyed")), "still keyed");
}

TEST(Cipher, DecryptRejectsPartialBlocksAndBadPadding) {
    const std::string key = "0123456789abcdefFEDCBA9876543210";
    const Cipher cipher = MakeCipher(key);
    // 32 bytes of text make 48 of ciphertext. The cuts below leave less than one block, one block
    // and a byte, and three blocks and a byte.
    const std::string good = cipher.Encrypt("thirty-two bytes of plain text..");
    EXPECT_FALSE(cipher.Decrypt("").has_value());
    EXPECT_FALSE(cipher.Decrypt(good.substr(0, 15)).has_value());
    EXPECT_FALSE(cipher.Decrypt(good.substr(0, 17)).has_value());
    EXPECT_FALSE(cipher.Decrypt(good + "x").has_value());

    // Blocks enciphered without padding by openssl, so the last plaintext
    // byte is whatever we choose; only the first one is valid PKCS7.
    struct PadCase {
        std::string lastBlock;
        bool valid;
    };
    // The last byte gives the pad length n, from 1 to 16, and the last n bytes must all equal n.
    // An ending of 03 03 02 claims two pad bytes, but the one before the last is 03, so it is
    // refused.
    const PadCase cases[] = {
        {std::string(15, 'a') + "\x01", true},
        {std::string(15, 'a') + std::string(1, '\0'), false},  // zero pad length
        {std::string(15, 'a') + "\x11", false},                // longer than a block
        {std::string(14, 'a') + "\x01\x02", false},            // pad bytes disagree
        {std::string(16, '\x10'), true},                       // a whole block of padding
        {std::string(13, 'a') + "\x03\x03\x02", false},
    };
    for (const PadCase& c : cases) {
        std::string error;
        const std::optional<std::string> raw =
            RunOpenSsl(EncArgs("aes-256-cbc", key, {"-nopad"}), c.lastBlock, &error);
        ASSERT_TRUE(raw.has_value()) << error;
        const std::optional<std::string> plain = cipher.Decrypt(*raw);
        EXPECT_EQ(plain.has_value(), c.valid) << ToHex(c.lastBlock);
    }
    // Only rejections matter here, but a decryptable text must still come back.
    EXPECT_TRUE(cipher.Decrypt(good).has_value());
    EXPECT_FALSE(cipher.DecryptFromBase64("not base64!").has_value());
    // Empty text fails after the Base64 step: even an empty plaintext enciphers to one block.
    EXPECT_FALSE(cipher.DecryptFromBase64("").has_value());
}

}  // namespace
