// Cost of one request on the wire: the client's encode + encipher, the
// server's decipher of it, and the client's decipher + split of an answer.

#include <benchmark/benchmark.h>

#include "protocol/Answer.h"
#include "protocol/RequestEnvelope.h"

namespace {

// Times each side of the protocol separately on fixed sample messages: building and decoding a
// request body, and encoding and decoding an answer. Input is prepared before each timed loop, so
// a loop measures only its own direction. All of them share this one cipher, a local static built
// on the first call and reused afterwards; its result is dereferenced unchecked, so the key must
// stay one that Create accepts.
const protocol::Cipher& BenchCipher() {
    static const protocol::Cipher cipher =
        *protocol::Cipher::Create("0123456789abcdefFEDCBA9876543210", nullptr);
    return cipher;
}

protocol::Record TypicalRequest() {
    protocol::Record record;
    record.Set("select", "reportmypos");
    record.Set("UserID", "1000234");
    record.Set("id", "1000234");
    record.Set("LastChatMessage", "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 hello");
    record.Set("PosX", "-123.5");
    record.Set("PosY", "48.25");
    // Twenty comma-separated entries, six of them filled and the rest -1.
    record.Set("CostumeIndex", "3,17,-1,42,-1,-1,8,-1,-1,-1,12,-1,-1,-1,-1,-1,-1,-1,-1,5");
    record.Set("StageType", "1");
    record.Set("UserIDLoginKey", "1000234");
    record.Set("LoginKey", "83746151");
    return record;
}

// Ten records of seven fields, about the size of a town position answer.
std::string TypicalAnswerLine() {
    protocol::PayloadBuilder payload;
    for (int i = 0; i < 10; ++i) {
        // Ids run from 1000000 to 1000009, all seven digits, so every record has the same length.
        const std::string id = std::to_string(1000000 + i);
        payload.Record({id, "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84", "hi there", "12.5", "-40.25",
                        "3,17,-1,42,-1,-1,8,-1,-1,-1,12,-1,-1,-1,-1,-1,-1,-1,-1,5", "1"});
    }
    return protocol::BuildAnswerLine("reportmypos", "1", payload.Text());
}

void BM_EncodeRequest(benchmark::State& state) {
    const protocol::Record record = TypicalRequest();
    for (auto _ : state) {
        std::string body = protocol::BuildRequestBody(BenchCipher(), record);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_EncodeRequest);

void BM_DecodeRequestBody(benchmark::State& state) {
    // Encoded once with the cipher that decodes it, outside the timing.
    const std::string body = protocol::BuildRequestBody(BenchCipher(), TypicalRequest());
    for (auto _ : state) {
        std::optional<std::string> json = protocol::DecodeRequestBody(BenchCipher(), body);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_DecodeRequestBody);

void BM_DecodeAndSplitAnswer(benchmark::State& state) {
    const std::string body = protocol::EncodeAnswer(BenchCipher(), TypicalAnswerLine());
    for (auto _ : state) {
        const std::optional<std::string> line = protocol::DecodeAnswer(BenchCipher(), body);
        // The unchecked dereferences rely on the body coming from EncodeAnswer with the same
        // cipher.
        const std::optional<protocol::AnswerLine> answer = protocol::SplitAnswerLine(*line);
        std::size_t fields = 0;
        for (std::string_view record : protocol::SplitRecords(answer->payload)) {
            // Summing the field counts makes the result depend on every record's split.
            fields += protocol::SplitFields(record).size();
        }
        benchmark::DoNotOptimize(fields);
    }
    // Size of the encoded body, not of the plain answer line.
    state.counters["answer_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_DecodeAndSplitAnswer);

void BM_EncodeAnswer(benchmark::State& state) {
    const std::string line = TypicalAnswerLine();
    for (auto _ : state) {
        std::string body = protocol::EncodeAnswer(BenchCipher(), line);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_EncodeAnswer);

}  // namespace

// Supplies main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
