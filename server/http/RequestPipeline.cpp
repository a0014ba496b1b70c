/*
 * Turns one request into one reply and controls how much a failure tells the client. Handle
 * answers the health path itself and gives the rest to Serve, which checks path, method and
 * content type, then unwraps form field, Base64, cipher, UTF-8 and record before the command
 * handler runs. A check that fails after the method check ends in Refuse, so the client sees the
 * same body whatever went wrong and the reason goes only to the log. Serve reports the result
 * through Outcome, which Handle counts once Serve returns.
 */
#include "server/http/RequestPipeline.h"

#include <chrono>
#include <exception>

#include "base/Log.h"
#include "base/Utf8.h"
#include "protocol/Answer.h"
#include "protocol/Base64.h"
#include "protocol/FormEncoding.h"
#include "server/core/GenericError.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

long long MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// The client chooses the command name; only a plain name goes into the log
// so that a forged one cannot write log lines of its own.
std::string_view LoggableName(std::string_view name) {
    // 32 characters still pass and 33 become "?". An empty name also becomes "?", so the log field
    // is never blank.
    if (name.empty() || name.size() > 32) return "?";
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return "?";
    }
    return name;
}

// Compares without regard to ASCII case and ignores parameters: "Application/X-WWW-Form-Urlencoded
// ; charset=UTF-8" is cut at the semicolon, loses the trailing space and matches.
bool IsFormType(std::string_view type) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    const auto semicolon = type.find(';');
    std::string_view bare = type.substr(0, semicolon);
    while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t')) bare.remove_suffix(1);
    // Equal lengths keep the index into kForm in range below.
    if (bare.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < bare.size(); ++i) {
        char c = bare[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kForm[i]) return false;
    }
    return true;
}

}  // namespace

// Only the path is copied. Cipher, error body, handler and metrics shard are held by reference or
// pointer and must outlive the pipeline, so a temporary must not be passed as genericError.
RequestPipeline::RequestPipeline(const protocol::Cipher& cipher, std::string path,
                                 const std::string& genericError, RequestHandler& handler,
                                 ServerMetrics::Shard* metrics)
    : m_Path(std::move(path)),
      m_Cipher(cipher),
      m_GenericError(genericError),
      m_Handler(handler),
      m_Metrics(metrics) {}

std::string RequestPipeline::MakeGenericErrorBody(const protocol::Cipher& cipher) {
    const Answer answer = GenericErrorAnswer();
    return cipher.EncryptToBase64(protocol::BuildAnswerLine(answer.command, answer.result, answer.payload));
}

// The reply keeps the default status 200, so a refusal shows neither in the status nor in the
// body.
HttpReply RequestPipeline::Refuse(const char* why, long long micros) {
    base::LogInfo("request command=- user=-1 result=error refused=\"", why, "\" us=", micros);
    HttpReply reply;
    reply.body = m_GenericError;
    return reply;
}

// Counts the request itself, because this path does not go through Handle; the time is recorded as
// zero.
HttpReply RequestPipeline::TooLarge() {
    if (m_Metrics != nullptr) m_Metrics->CountRequest(kNoCommand, "too_large", {});
    return Refuse("body too large", 0);
}

HttpReply RequestPipeline::Health() {
    // The load balancer asks every few seconds: no log line unless it fails.
    if (m_Handler.Healthy()) return HttpReply{200, "text/plain; charset=utf-8", "ok\n", ""};
    base::LogWarning("health check: the database cannot be reached status=503");
    return HttpReply{503, "text/plain; charset=utf-8", "database unavailable\n", ""};
}

HttpReply RequestPipeline::Handle(std::string_view method, std::string_view target,
                                  std::string_view contentType, std::string_view body,
                                  const std::string& clientAddress) {
    const auto start = Clock::now();
    // "/api?x=1" is matched as "/api"; without a '?' find gives npos and the whole target is kept.
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == kHealthPath && method == "GET") return Health();
    Outcome outcome;
    HttpReply reply = Serve(method, path, contentType, body, clientAddress, &outcome);
    // The time covers the work only: a delay set in the reply has not been waited out yet.
    if (m_Metrics != nullptr) {
        m_Metrics->CountRequest(outcome.command, outcome.result,
                                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    return reply;
}

HttpReply RequestPipeline::Serve(std::string_view method, std::string_view path, std::string_view contentType,
                                 std::string_view body, const std::string& clientAddress, Outcome* outcome) {
    const auto start = Clock::now();
    // Set before the checks so that each early Refuse leaves it standing; the command stays
    // kNoCommand until a record has been parsed.
    outcome->result = "refused";
    if (path != m_Path) {
        base::LogInfo("request path not served status=404");
        outcome->result = "not_found";
        return HttpReply{404, "text/plain; charset=utf-8", "not found\n", ""};
    }
    if (method != "POST") {
        base::LogInfo("request method not allowed status=405");
        outcome->result = "method_not_allowed";
        return HttpReply{405, "text/plain; charset=utf-8", "method not allowed\n", "POST"};
    }
    // A request without a content type is let through; only a different type is refused.
    if (!contentType.empty() && !IsFormType(contentType)) return Refuse("not a form", MicrosSince(start));
    const auto data = protocol::FormFieldValue(body, "data");
    if (!data) return Refuse("no data field", MicrosSince(start));
    const auto cipherText = protocol::Base64Decode(*data);
    // An empty data field stops here, so Decrypt is not called with nothing to decipher.
    if (!cipherText || cipherText->empty()) return Refuse("not Base64", MicrosSince(start));
    const auto plain = m_Cipher.Decrypt(*cipherText);
    if (!plain) return Refuse("does not decipher", MicrosSince(start));
    if (!base::IsValidUtf8(*plain)) return Refuse("not UTF-8", MicrosSince(start));
    const char* why = "";
    auto request = m_Parser.Parse(*plain, &why);
    if (!request) return Refuse(why, MicrosSince(start));
    request->clientAddress = clientAddress;

    Answer answer;
    try {
        answer = m_Handler.Handle(*request);
    } catch (const std::exception& e) {
        // Handlers do not throw; should one, the client still gets an answer.
        base::LogError("request command=", LoggableName(request->select), " handler threw: ", e.what());
        answer = GenericErrorAnswer();
    } catch (...) {
        base::LogError("request command=", LoggableName(request->select), " handler threw");
        answer = GenericErrorAnswer();
    }

    outcome->command = request->select;
    // The command's own code, or what was answered in its place (error, keyerror, banuser ...).
    outcome->result = answer.command == request->select ? answer.result : answer.command;

    HttpReply reply;
    // The wait is handed on with the reply, not slept here, which would hold up this thread's
    // other connections.
    reply.delay = answer.delay;
    const Answer generic = GenericErrorAnswer();
    // When all three fields match, the prebuilt bytes are sent, so a handler's generic error has
    // the same body as a refused request.
    if (answer.command == generic.command && answer.result == generic.result &&
        answer.payload == generic.payload) {
        reply.body = m_GenericError;
    } else {
        reply.body = m_Cipher.EncryptToBase64(
            protocol::BuildAnswerLine(answer.command, answer.result, answer.payload));
    }
    base::LogInfo("request command=", LoggableName(request->select), " user=", answer.userId,
                  " result=", LoggableName(answer.command), "?", LoggableName(answer.result),
                  " us=", MicrosSince(start), " from=", clientAddress.empty() ? "-" : clientAddress,
                  answer.delay.count() > 0 ? " held_ms=" + std::to_string(answer.delay.count()) : "");
    return reply;
}

}  // namespace server
