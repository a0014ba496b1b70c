// The client's side of an answer: the answer line as the link's dispatcher
// takes it and hands it to the real handler of its command (or to the special
// answers), on the whole headless client signed in; and the records and typed
// fields as every handler reads them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "protocol/Answer.h"
#include "tests/client/support/HeadlessClient.h"

namespace {

void ReadEveryField(std::string_view command, std::string_view payload) {
    stylist::AnswerRecord::ForEach(command, payload, [&](stylist::AnswerRecord& record) {
        // Each handler reads fields by index and type; past the end marks the record bad.
        for (std::size_t i = 0; i <= record.FieldCount(); ++i) {
            record.Text(i);
            record.Int(i);
            record.Int64(i);
            record.Double(i);
            record.Float(i);
        }
        if (record.Ok()) std::abort();  // the read past the last field must have failed
    });
}

stylist::test::HeadlessClient& Client() {
    static std::unique_ptr<stylist::test::HeadlessClient> client = [] {
        auto made = std::make_unique<stylist::test::HeadlessClient>();
        if (!made->TryBuild()) {
            std::fprintf(stderr, "the client did not build: %s\n", made->Error().c_str());
            std::abort();
        }
        made->SignInByHand();
        return made;
    }();
    return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto line = protocol::SplitAnswerLine(text);
    ReadEveryField(line ? std::string_view(line->command) : "fuzz",
                   line ? std::string_view(line->payload) : text);

    stylist::test::HeadlessClient& client = Client();
    stylist::PHPServerLayer* link = stylist::Main::m_PHPServerLayer;
    if (link == nullptr || client.http == nullptr) std::abort();
    // The request the answer belongs to; its name decides nothing, the answer's head does.
    const std::string command = line && !line->command.empty() ? std::string(line->command) : "getmaillist";
    link->StartStep(link->Request(command, protocol::Record{{"UserID", "user-1"}}));
    client.Frames(1);
    if (client.http->OpenCount() > 0 && client.http->Answer(text)) client.Frames(2);
    client.ClearMessages();
    return 0;
}
