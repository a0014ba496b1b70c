// The server's whole request path on a temporary database: form body, Base64,
// cipher, JSON record, session check and every command, on the shipped tables.
//
// The input is the JSON record as the client would send it before enciphering.
// "@ID" and "@KEY" in it become the id and login key of an account signed in
// once at start, so mutations reach the commands behind the session check. An
// input that starts with '!' is sent as the raw HTTP body instead.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/Answer.h"
#include "protocol/Cipher.h"
#include "protocol/FormEncoding.h"
#include "protocol/RequestEnvelope.h"
#include "server/commands/GameService.h"
#include "server/http/RequestPipeline.h"
#include "server/rules/GameRulesLoader.h"
#include "server/store/OpenStore.h"

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";

struct World {
    std::string folder;
    protocol::Cipher cipher = *protocol::Cipher::Create(kKey, nullptr);
    std::unique_ptr<server::RequestHandler> handler;
    std::string genericError;
    std::unique_ptr<server::RequestPipeline> pipeline;
    std::string userId, loginKey;

    World() {
        std::string pattern = std::filesystem::temp_directory_path() / "stylist-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        const std::string tables = std::string(STYLIST_SOURCE_ROOT) + "/client/GameTable";
        std::string error;
        auto rules = server::LoadGameRules(tables, server::DefaultBadWordsFile(tables), &error);
        auto store = server::OpenStore("sqlite:" + folder + "/game.sqlite", &error);
        if (rules == nullptr || store == nullptr) std::abort();
        // A fixed clock keeps a replayed input's answers the same.
        handler = std::make_unique<server::GameService>(std::move(store), rules, server::EconomySettings{},
                                                        [] { return 1700000000.5; });
        genericError = server::RequestPipeline::MakeGenericErrorBody(cipher);
        pipeline = std::make_unique<server::RequestPipeline>(cipher, "/api", genericError, *handler);
        const std::string login = Send(
            R"({"select":"login","GoogleID":"fuzz-device","GoogleUserNickName":"Fuzz","UserNickName":"Fuzz",)"
            R"("UserIDLoginKey":"","LoginKey":"-1"})");
        const auto line = protocol::SplitAnswerLine(login);
        if (!line) std::abort();
        const auto records = protocol::SplitRecords(line->payload);
        if (records.empty()) std::abort();
        const auto fields = protocol::SplitFields(records[0]);
        if (fields.size() < 5) std::abort();
        userId = std::string(fields[1]);
        loginKey = std::string(fields[4]);
    }
    ~World() {
        std::error_code code;
        std::filesystem::remove_all(folder, code);
    }

    // The deciphered answer line of one request body.
    std::string Post(const std::string& body) {
        const server::HttpReply reply =
            pipeline->Handle("POST", "/api", "application/x-www-form-urlencoded", body, "127.0.0.1");
        if (reply.status != 200) return {};
        return protocol::DecodeAnswer(cipher, reply.body).value_or("");
    }
    std::string Send(const std::string& json) {
        return Post(protocol::BuildFormBody(protocol::kRequestField, cipher.EncryptToBase64(json)));
    }
};

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::string input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input[0] == '!') {
        world.Post(input.substr(1));
        return 0;
    }
    ReplaceAll(input, "@ID", world.userId);
    ReplaceAll(input, "@KEY", world.loginKey);
    const std::string line = world.Send(input);
    // Every answer, whatever was asked, is one line the client can split.
    if (!line.empty() && !protocol::SplitAnswerLine(line)) std::abort();
    return 0;
}
