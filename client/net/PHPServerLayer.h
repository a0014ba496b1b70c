#pragma once
// The server link. One request is in flight at a time; a request step waits
// in 0.1 s steps while the link is busy, then builds its record, enciphers
// it, posts it while the loading panel is shown, waits for the answer and
// hands it to the dispatcher. The dispatcher handles the answers the server
// may send to any request and passes every other answer to the handler that
// its window registered for the command.
//
// An exchange that fails (no answer, or an answer that does not decipher) or
// that takes longer than the request timeout frees the link, dispatches
// nothing, ends its step and tells the player the connection failed.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/WidgetId.h"
#include "client/net/AES256.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"
#include "engine/platform/Http.h"
#include "protocol/Record.h"

namespace engine {
class Http;
class Node;
}  // namespace engine

namespace stylist {

class PHPServerLayer : public engine::Component {
    ENGINE_COMPONENT(PHPServerLayer)
  public:
    static constexpr int kLoadingPanelId = 8900;  // the loading panel shown while a request is in flight
    static constexpr std::array<WidgetId, 1> kWidgetIds{{{kLoadingPanelId, "node"}}};

    static constexpr float kBusyCheckSeconds = 0.1f;
    // Wall-clock seconds a request is in flight before the loading panel shows.
    static constexpr double kLoadingShowDelaySeconds = 0.3;
    // The player's text of a failed exchange, by code, and its words when the
    // text table is not loaded yet (the sign-in request itself).
    static constexpr int kNetworkErrorCode = 144;
    static constexpr const char* kNetworkErrorKor = "연결에 실패했어요. 잠시 후에 다시 시도해 주세요.";
    static constexpr const char* kNetworkErrorEng = "The connection failed. Please try again.";
    static constexpr const char* kBanUserText = "ban user  .";
    static constexpr const char* kHackText = "hack detected";
    static constexpr const char* kKeyErrorText = "중복로그인";
    static constexpr const char* kUpdateText = "Please update the app.";
    // The newest version this build is; a higher one asks for an update.
    static constexpr double kAppVersion = 8.1;

    // The last exchange: the transfer's handle and what came back.
    struct Exchange {
        engine::HttpHandle handle = engine::kNoHttpRequest;
        engine::HttpResult result;
        bool finished = false;
        bool timedOut = false;
        double startedAt = 0.0;
    };

    // An answer handler: (result code, payload).
    using AnswerHandler = std::function<void(const std::string& _Result, const std::string& _text)>;

    std::string Server1;
    std::string tempkey;
    std::string url;
    Exchange www;
    engine::Node* m_LoadingPanel = nullptr;
    bool m_InitGUI = false;
    bool m_isSending = false;
    // Seconds one exchange may take (the request_timeout_seconds setting).
    double m_RequestTimeoutSeconds = 15.0;
    // Wall-clock seconds for the timeout: frames of a headless run pass far
    // faster than real time, and the server answers in real time.
    std::function<double()> m_RealClock;

    PHPServerLayer();
    // A copy shares no handlers or exchange with its source.
    PHPServerLayer(const PHPServerLayer& other);

    bool isSending() const { return m_isSending; }
    void SentPacket();
    void ReceivePacket();
    // Shows the (already blocking) loading panel once the request is slow.
    void RevealSlowLoading();
    // Deciphers and dispatches the answer of `www`; returns the answer line (no caller uses it).
    std::string ParseDownloadData();
    void InitGUI();

    // A request step: "select" = `command`, then `fields` in order; the
    // envelope adds the sign-in keys. Ends once the answer is handled or the
    // exchange failed. A window's REQ_ operation can be a plain function that
    // returns it: return link.Request("buyitem", protocol::Record{{"UserID", id}, ...});
    // (GCC 12 rejects a braced record list inside a coroutine body.)
    engine::Step Request(std::string command, protocol::Record fields);

    // The handler of a command of the command table. Windows register theirs
    // in one line: SetAnswerHandler("buyitem", [this](auto& r, auto& t) { RES_buyitem(r, t); });
    // An empty handler removes the command's handler.
    void SetAnswerHandler(std::string_view command, AnswerHandler handler);
    bool HasAnswerHandler(std::string_view command) const;

    engine::Step REQ_Login();
    std::string RES_Login(const std::string& _Result, const std::string& _text);
    std::string RES_ReportHack(const std::string& _Result, const std::string& _text);

    // Number of exchanges that failed or timed out so far (for the log and tests).
    int m_FailedExchanges = 0;

    void BindOps() override;
    void Start() override;

  private:
    // Reads the link's settings; false when the address or the key is unusable.
    void ReadSettings();
    engine::Http* LinkHttp();
    // Step 6: true once the exchange has finished, failed or run out of time.
    bool PollExchange();
    void Dispatch(const std::string& command, const std::string& result, const std::string& payload);
    void QueueNetworkError();
    double RealNow() const;

    AES256 m_AES;
    // Lets a request step ended with its owner know whether the link still exists.
    std::shared_ptr<bool> m_Alive;
    bool m_SettingsRead = false;
    std::map<std::string, AnswerHandler, std::less<>> m_Handlers;
};

}  // namespace stylist
