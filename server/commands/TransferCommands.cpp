/*
 * Moves an account between devices in two steps that meet only in the store. GetTransferCode draws
 * a random code, has the store keep its hash with an expiry time, and sends the plain code to the
 * signed-in player. UseTransferCode brings the typed code into its normal form, hashes it the same
 * way and lets the store decide the outcome, which it turns into a sign-in answer or a refusal.
 * Both steps must hash the same form of a code, or a correct one would never match.
 */
#include "server/commands/TransferCommands.h"

#include <openssl/evp.h>

#include "base/Log.h"
#include "base/TransferCode.h"
#include "protocol/Answer.h"
#include "server/commands/AccountCommands.h"
#include "server/commands/SecureRandom.h"
#include "server/core/ClientAddress.h"
#include "server/limits/SharedRate.h"

namespace server {
namespace {

// The sign-in request does not say the player's language, so a refusal speaks both.
constexpr const char* kNoSuchCodeText =
    "이전 코드가 맞지 않아요. 예전 기기에 표시된 코드를 다시 확인해 주세요. That transfer code isn't right. "
    "Check the code shown on your old device.";
constexpr const char* kUsedText =
    "이미 사용한 이전 코드예요. 예전 기기에서 새 코드를 받아 주세요. That transfer code has already been "
    "used. Get a new one on your old device.";
constexpr const char* kExpiredText =
    "기한이 지난 이전 코드예요. 예전 기기에서 새 코드를 받아 주세요. That transfer code has expired. Get a "
    "new one on your old device.";
constexpr const char* kHasProgressText =
    "이 기기에는 이미 진행 중인 게임이 있어서 계정을 옮길 수 없어요. This device already has a game in "
    "progress, so the account can't be moved here.";

// The reason travels as the one field of a "0" answer. The account is -1 because nobody is signed
// in when a transfer is refused.
Answer Refused(const Request& request, const char* text) {
    protocol::PayloadBuilder payload;
    payload.Record({text});
    return Reply(request, "0", payload.Text(), -1);
}

}  // namespace

// Each digest byte becomes two digits, high half first: 0xAF gives "af", so the 32 bytes of
// SHA-256 give 64 characters.
std::string TransferCommands::CodeHash(const std::string& code) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(code.data(), code.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

Answer TransferCommands::GetTransferCode(const CommandContext& context, const AccountRecord& user,
                                         const Request& request) {
    const std::optional<std::string> code = RandomTransferCode();
    // A missing code leaves the hash empty, just as a failed digest does, so the one check below
    // covers both.
    const std::string hash = code ? CodeHash(*code) : std::string();
    if (hash.empty()) {
        base::LogError("gettransfercode: the random generator or the digest failed");
        return StoreFailure(user.id);
    }
    const long long expires = context.Seconds() + kValidSeconds;
    // The hash must be stored before the code is shown; otherwise the player could hold a code
    // that the store does not know.
    if (context.store.IssueTransferCode(user.id, hash, expires, context.Seconds()) != StoreStatus::Ok)
        return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    payload.Record({*code, std::to_string(expires)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer TransferCommands::UseTransferCode(const CommandContext& context, const Request& request) {
    const std::string* googleId = AccountCommands::DeviceId(request);
    if (googleId == nullptr) return Reply(request, "0", "", -1);
    const std::string* typed = request.Get("TransferCode");
    // A missing field and a malformed code both end as nullopt. They skip the store but are
    // refused and slowed down like a well-formed wrong code.
    const std::optional<std::string> code = typed ? base::NormalizeTransferCode(*typed) : std::nullopt;

    TransferInput input;
    input.googleId = *googleId;
    input.now = context.Seconds();
    // Both keys go into the store call as input, so they are drawn beforehand; if either draw
    // fails, no account has been touched yet.
    const std::optional<int> key = RandomLoginKey();
    const std::optional<int> retiredKey = RandomLoginKey();
    if (!key || !retiredKey) {
        base::LogError("usetransfercode: the random generator failed");
        return StoreFailure(-1);
    }
    input.newLoginKey = *key;
    input.retiredLoginKey = *retiredKey;
    TransferResult result;
    if (code) {
        input.codeHash = CodeHash(*code);
        // An empty hash means the digest failed, not that the player typed a wrong code, so no
        // failure is counted against the address.
        if (input.codeHash.empty()) return StoreFailure(-1);
        result = context.store.UseTransferCode(input);
    } else {
        result.outcome = TransferOutcome::NoSuchCode;  // not even the form of a code
    }

    switch (result.outcome) {
        case TransferOutcome::Moved:
            base::LogInfo("usetransfercode: account ", result.account.id, " moved to another device");
            return AccountCommands::SignInAnswer(context, request, result.account);
        case TransferOutcome::NoSuchCode: {
            Answer refused = Refused(request, kNoSuchCodeText);
            if (context.limits != nullptr) {
                // Only this outcome counts as a failed guess; used and expired codes are refused
                // without a delay. The wait is just recorded in the answer, and without limits in
                // the context it stays zero.
                refused.delay = NoteKeyFailure(context.store, context.limits->transferCodeFailures,
                                               AddressGroup(request.clientAddress), 0, context.now);
            }
            return refused;
        }
        case TransferOutcome::Used:
            return Refused(request, kUsedText);
        case TransferOutcome::Expired:
            return Refused(request, kExpiredText);
        case TransferOutcome::HasProgress:
            return Refused(request, kHasProgressText);
        case TransferOutcome::Failed:
            break;
    }
    return StoreFailure(-1);
}

}  // namespace server
