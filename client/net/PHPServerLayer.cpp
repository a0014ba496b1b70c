/*
 * Carries requests to the server one at a time and routes the answers. A Request step waits for
 * m_isSending to clear, enciphers its record, posts it and polls `www` until the exchange is
 * finished; ParseDownloadData then deciphers the answer and Dispatch picks a message box or a
 * registered handler. `www` and m_isSending are shared by all request steps, so they may be
 * changed only by the step that holds the link. Signing in is the link's own command: RES_Login
 * fills the user data and moves the stage on.
 */
#include "client/net/PHPServerLayer.h"

#include <chrono>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/ClientSettings.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/Stage.h"
#include "client/net/AnswerRecord.h"
#include "client/net/CommandTable.h"
#include "client/net/GoldPanel.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "protocol/Answer.h"
#include "protocol/RequestEnvelope.h"
#include "tables/ErrorList.h"

namespace stylist {
namespace {

// Counts from an arbitrary start, so only differences mean anything. The steady clock never jumps
// when the system time is changed, which would otherwise cut or stretch a timeout.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Logs a request whose fields differ from the command table: a typo in a
// field name would otherwise only show as a server refusal.
void CheckFields(const std::string& command, const protocol::Record& record) {
    const CommandInfo* info = CommandTable::Find(command);
    if (info == nullptr) {
        base::LogError("server link: request \"", command, "\" is not a command of the protocol");
        return;
    }
    if (info->fieldCount == 0) return;  // reporthack carries what the report holds
    const auto& entries = record.Entries();
    // Entry 0 is "select", hence the offset of one: buyitem must have three entries, with UserID
    // at 1 and BuyItemIndex at 2. A mismatch is only logged, and the request still goes out.
    bool same = entries.size() == info->fieldCount + 1;
    for (std::size_t i = 0; same && i < info->fieldCount; ++i) same = entries[i + 1].first == info->fields[i];
    if (!same)
        base::LogError("server link: request \"", command, "\" has other fields than the command table");
}

}  // namespace

PHPServerLayer::PHPServerLayer() : m_Alive(std::make_shared<bool>(true)) {}

// The copy needs a token of its own. A shared one would outlive the first link to be destroyed,
// and a request guard of that link would then take it for alive.
PHPServerLayer::PHPServerLayer(const PHPServerLayer& other)
    : engine::Component(other), m_Alive(std::make_shared<bool>(true)) {}

void PHPServerLayer::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    SetAnswerHandler("login", [this](const std::string& r, const std::string& t) { RES_Login(r, t); });
    // Looks up the user data when the answer comes rather than when the handler is bound, so it
    // may be created or replaced in between.
    SetAnswerHandler("getcharinfo", [](const std::string& r, const std::string& t) {
        if (Main::m_UserData != nullptr) Main::m_UserData->RES_getcharinfo(r, t);
    });
    SetAnswerHandler("reporthack",
                     [this](const std::string& r, const std::string& t) { RES_ReportHack(r, t); });
}

void PHPServerLayer::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_LoadingPanel = GUI_IDManager::FindInID<engine::Node>(kLoadingPanelId);
    // A request may already be in flight when the panel is found, so the panel takes over the
    // link's present state.
    if (m_LoadingPanel != nullptr) m_LoadingPanel->SetActive(m_isSending);
}

void PHPServerLayer::Start() {
    ReadSettings();
    url = Server1;
}

void PHPServerLayer::ReadSettings() {
    // The settings are read once, by whichever comes first, Start or a request. Changing them
    // later has no effect on this link.
    if (m_SettingsRead) return;
    m_SettingsRead = true;
    const ClientSettings* settings = Main::m_ClientSettings;
    if (settings != nullptr) {
        Server1 = settings->ServerUrl();
        tempkey = settings->CipherKey();
        m_RequestTimeoutSeconds = settings->RequestTimeoutSeconds();
    }
    if (Server1.empty()) base::LogWarning("server link: no server_url setting; requests will fail");
    std::string error;
    if (!m_AES.SetKey(tempkey, &error)) {
        // The reason names the length only, never the key.
        base::LogWarning("server link: the cipher_key setting is unusable (", error, "); requests will fail");
    }
}

engine::Http* PHPServerLayer::LinkHttp() {
    engine::App* app = GetApp();
    if (app == nullptr) return nullptr;
    // The program gives every platform its HTTP client; without one a request fails.
    return app->GetPlatform().http.get();
}

double PHPServerLayer::RealNow() const {
    return m_RealClock ? m_RealClock() : SteadySeconds();
}

// Marks the link busy before looking at the panel, because the one-at-a-time rule must hold
// without a panel as well.
void PHPServerLayer::SentPacket() {
    m_isSending = true;
    if (m_LoadingPanel == nullptr) return;
    // Blocks touches at once but shows only once the answer is slow in coming
    // (RevealSlowLoading), so a quick answer never flashes the screen.
    m_LoadingPanel->SetActive(true);
    if (auto* panel = m_LoadingPanel->GetComponent<engine::Panel>()) panel->SetAlpha(0.0f);
}

// Runs on each poll that is still pending. For a request started at 10.0 the panel stays
// transparent at 10.2 and is opaque by 10.4; the alpha check keeps later polls from setting it
// again.
void PHPServerLayer::RevealSlowLoading() {
    if (m_LoadingPanel == nullptr || RealNow() - www.startedAt < kLoadingShowDelaySeconds) return;
    auto* panel = m_LoadingPanel->GetComponent<engine::Panel>();
    if (panel != nullptr && panel->m_Alpha < 1.0f) panel->SetAlpha(1.0f);
}

void PHPServerLayer::ReceivePacket() {
    m_isSending = false;
    if (m_LoadingPanel != nullptr) m_LoadingPanel->SetActive(false);
}

// A second handler for a command replaces the first. The general answers, such as "error" and
// "keyerror", are not in the command table, so no window can take them over.
void PHPServerLayer::SetAnswerHandler(std::string_view command, AnswerHandler handler) {
    if (CommandTable::Find(command) == nullptr) {
        base::LogError("server link: \"", command, "\" is not a command of the protocol; handler ignored");
        return;
    }
    if (!handler) {
        m_Handlers.erase(std::string(command));
        return;
    }
    m_Handlers[std::string(command)] = std::move(handler);
}

bool PHPServerLayer::HasAnswerHandler(std::string_view command) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    return m_Handlers.find(command) != m_Handlers.end();
}

// Both parameters are taken by value because the step goes on after the caller's arguments are
// gone; a reference could dangle after the first wait.
engine::Step PHPServerLayer::Request(std::string command, protocol::Record fields) {
    // 1. Wait for the free link; no queue, whoever checks first goes next.
    while (m_isSending) co_await engine::WaitForSeconds(kBusyCheckSeconds);

    // 2-5 run without a wait, so no other request can slip in.
    protocol::Record record;
    // Goes in first, since CheckFields expects the command in entry 0.
    record.Set("select", command);
    for (const auto& [key, value] : fields.Entries()) record.Set(key, value);
    CheckFields(command, record);
    ReadSettings();
    // A request can run before Start has set the address, so it is filled in here too.
    if (url.empty()) url = Server1;
    engine::Http* http = LinkHttp();
    if (url.empty() || !m_AES.HasKey() || http == nullptr) {
        base::LogWarning("server link: \"", command,
                         "\" not sent: the link has no address, key or HTTP client");
        // The link has not been marked busy yet on this path, so there is nothing to free before
        // leaving.
        ++m_FailedExchanges;
        QueueNetworkError();
        co_return;
    }
    // Empties `record`, so the field check has to come before this.
    const std::string data = m_AES.GetEncryptString(std::move(record), Main::m_UserData);
    // Clears the last exchange. If its finished flag stayed set, the first poll would end the wait
    // at once and the old answer would be dispatched again.
    www = Exchange{};
    www.startedAt = RealNow();
    www.handle = http->PostForm(url, std::string(protocol::kRequestField), data, m_RequestTimeoutSeconds);
    SentPacket();

    // Frees the link if the step is ended before its answer (its owner went away).
    struct InFlight {
        PHPServerLayer* layer;
        std::weak_ptr<bool> alive;
        bool done = false;
        ~InFlight() {
            // The token is tested before `layer` is touched, because that pointer dangles once the
            // link is destroyed. `done` matters as much: a handler may have started the next
            // request before this step ends, and freeing the link again would let a third request
            // in beside it.
            if (done || alive.expired()) return;
            // A finished transfer has nothing left to cancel; the link is freed in either case.
            if (engine::Http* h = layer->LinkHttp(); h != nullptr && !layer->www.finished)
                h->Cancel(layer->www.handle);
            layer->ReceivePacket();
        }
    } guard{this, m_Alive};

    // 6. Until the answer is in, the transfer failed or its time ran out.
    co_await engine::WaitUntil([this] { return PollExchange(); });
    guard.done = true;
    // 7. The link is free before dispatch, so a handler may send the next request.
    ReceivePacket();
    // 8.
    ParseDownloadData();
}

// Every path that returns true sets `finished` and leaves a result that is not Pending, which
// ParseDownloadData relies on to tell success from failure. The transfer is polled before the time
// is checked, so an answer that arrives on the very frame the time runs out still counts.
bool PHPServerLayer::PollExchange() {
    if (www.finished) return true;
    engine::Http* http = LinkHttp();
    if (http == nullptr) {
        www.result.state = engine::HttpResult::State::Failed;
        www.result.error = "no HTTP client";
        www.finished = true;
        return true;
    }
    engine::HttpResult polled = http->Poll(www.handle);
    if (polled.state != engine::HttpResult::State::Pending) {
        www.result = std::move(polled);
        www.finished = true;
        return true;
    }
    // With a timeout of 15 and a start at 100.0, the transfer is cancelled on the first poll at
    // 115.0 or later. A timeout of 0 or less turns this check off.
    if (m_RequestTimeoutSeconds > 0.0 && RealNow() - www.startedAt >= m_RequestTimeoutSeconds) {
        http->Cancel(www.handle);
        www.result.state = engine::HttpResult::State::Failed;
        www.result.error = "no answer within " + std::to_string(m_RequestTimeoutSeconds) + " seconds";
        www.timedOut = true;
        www.finished = true;
        return true;
    }
    RevealSlowLoading();
    return false;
}

// Takes the answer through three stages: transfer, deciphering and splitting. A failure in the
// first two is counted, shown to the player and returns an empty string. A line that deciphers but
// does not split is only logged and returned, so the player sees nothing.
std::string PHPServerLayer::ParseDownloadData() {
    if (www.result.state != engine::HttpResult::State::Done) {
        base::LogWarning("server link: exchange failed: ", www.result.error);
        ++m_FailedExchanges;
        QueueNetworkError();
        return {};
    }
    const std::optional<std::string> line = m_AES.Decrypt(www.result.body);
    if (!line) {
        base::LogWarning("server link: the answer (HTTP status ", www.result.status, ", ",
                         www.result.body.size(), " bytes) could not be deciphered");
        ++m_FailedExchanges;
        QueueNetworkError();
        return {};
    }
    const std::optional<protocol::AnswerLine> answer = protocol::SplitAnswerLine(*line);
    if (!answer) {
        base::LogDebug("server link: answer dropped, its head is not \"command?result\" before '&'");
        return *line;
    }
    Dispatch(answer->command, answer->result, answer->payload);
    return *line;
}

// Tests the general answers first and the registered handlers after them. "error" shows the
// payload as an ordinary message, while the ban, hack and key answers queue an ExitApp message. A
// known command without a handler and an unknown command are both just logged, so the request step
// still ends normally.
void PHPServerLayer::Dispatch(const std::string& command, const std::string& result,
                              const std::string& payload) {
    MessageBoxManager* box = Main::m_MessageBoxManager;
    auto queue = [box](GameMessageType type, std::string text) {
        if (box != nullptr) {
            box->Add_Message(type, std::move(text), -1);
        } else {
            base::LogWarning("server link: no message box for \"", text, "\"");
        }
    };
    if (command == CommandTable::kError) {
        queue(GameMessageType::NorMessage, payload);
    } else if (command == CommandTable::kBanUser) {
        queue(GameMessageType::ExitApp, kBanUserText + payload);
    } else if (command == CommandTable::kHackBanTime) {
        queue(GameMessageType::ExitApp, kHackText);
    } else if (command == CommandTable::kKeyError) {
        queue(GameMessageType::ExitApp, kKeyErrorText);
    } else if (auto it = m_Handlers.find(command); it != m_Handlers.end()) {
        // A copy: the handler may register handlers itself.
        const AnswerHandler handler = it->second;
        handler(result, payload);
    } else if (CommandTable::Find(command) != nullptr) {
        base::LogDebug("server link: no handler registered for \"", command, "\"");
    } else {
        base::LogDebug("server link: unknown command \"", command, "\"");
    }
}

// Without user data, or with a language other than English, the built-in text is the Korean one.
void PHPServerLayer::QueueNetworkError() {
    std::string text = GameText(kNetworkErrorCode);
    if (text.empty()) {
        // The text table loads with the first sign-in; before it the words come from here.
        const bool english =
            Main::m_UserData != nullptr && Main::m_UserData->m_SelectedLanguageIndex == UserData::kEnglish;
        text = english ? kNetworkErrorEng : kNetworkErrorKor;
    }
    QueueMessage(std::move(text));
}

std::string PHPServerLayer::RES_ReportHack(const std::string& _Result, const std::string& /*_text*/) {
    base::LogDebug("server link: tampering report answered with ", _Result);
    return _Result;
}

}  // namespace stylist

namespace stylist {

// Sends empty strings when there is no user data, so the record still has the three fields the
// command table lists, in its order.
engine::Step PHPServerLayer::REQ_Login() {
    const UserData* user = Main::m_UserData;
    protocol::Record fields;
    fields.Set("GoogleID", user != nullptr ? user->m_GoogleID : "");
    fields.Set("GoogleUserNickName", user != nullptr ? user->m_GoogleUserNickName : "");
    fields.Set("UserNickName", user != nullptr ? user->m_NickName : "");
    co_await Request("login", std::move(fields));
}

// Returns the server's result code on every path, even when nothing could be applied, so the
// return value does not tell whether the user data changed.
std::string PHPServerLayer::RES_Login(const std::string& _Result, const std::string& _text) {
    if (!IsResultOk(_Result)) return _Result;
    UserData* user = Main::m_UserData;
    if (user == nullptr) {
        base::LogError("server link: sign-in answer without user data");
        return _Result;
    }
    AnswerRecord::ForEach("login", _text, [&](AnswerRecord& record) {
        // Every field is read before anything changes, so a bad record changes nothing.
        const std::string nickName = record.Text(0);
        const std::string id = record.Text(1);
        const int recomCode = record.Int(2);
        const std::string securityCode = record.Text(3);
        const int loginKey = record.Int(4);
        const std::int64_t jewel = record.Int64(5);
        const std::string buyItemState = record.Text(6);
        const std::string albaCntState = record.Text(8);
        const int albaIndex = record.Int(9);
        const int albaEndTime = record.Int(10);
        const double serverTime = record.Double(11);
        const int contestRewardIndex = record.Int(12);
        const int todayAlbaCnt = record.Int(13);
        // Single precision as the version is sent, then widened: "8.1" lands just above 8.1.
        const double version = static_cast<double>(record.Float(14));
        const int uploadLockEndTime = record.Int(15);
        const int voteLockEndTime = record.Int(16);
        const int birthYear = record.Int(17);
        const int birthMonth = record.Int(18);
        // This is the dividing line: above it only locals are set, below it shared state changes.
        // A new field has to be read above this check.
        if (!record.Ok()) return;

        user->SetNickName(nickName);
        user->m_ID = id;
        user->m_RecomCode = recomCode;
        user->m_SecurityCode = securityCode;
        user->iLoginKey = loginKey;
        user->SetJewel(jewel);
        user->LoadBuyItemStateString(buyItemState);
        user->LoadAlbaCntStateString(albaCntState);
        // Comes after the bought-item string is loaded, because it ends by adding up the points of
        // the items flagged as owned.
        if (Main::m_GoldPanel != nullptr) Main::m_GoldPanel->UpdateBuyState();

        user->m_AlbaIndex = albaIndex;
        user->m_AlbaEndTime = albaEndTime;
        Main::m_ServerTime = serverTime;
        user->m_ContestRewardIndex = contestRewardIndex;
        user->m_TodayAlbaCnt = todayAlbaCnt;
        // Keeps the day beside the count, taken from the same server time, so the count stays tied
        // to the day it was given for.
        user->m_TodayAlbaDay = ServerDay(serverTime);

        LoadGameTexts();
        if (Main::m_Stage != nullptr) Main::m_Stage->SetState(GAMEROOMSTATE::TITLE);

        // A version of 8.2 queues the update message and requests no character info; 8.0 requests
        // it.
        if (version > kAppVersion) {
            QueueMessage(GameMessageType::UpdateApp, kUpdateText);
        } else {
            // Request freed the link before this handler ran, so the new request need not wait for
            // the sign-in exchange.
            user->StartStep(user->REQ_getcharinfo());
        }

        user->m_UploadLockEndTime = uploadLockEndTime;
        user->m_VoteLockEndTime = voteLockEndTime;
        user->m_BirthYear = birthYear;
        user->m_BirthMonth = birthMonth;
        // Comes last, so the lock times and birth fields are in place when the stage enters
        // SELECTCHAR. The stage passes through TITLE and SELECTCHAR within this one call.
        if (Main::m_Stage != nullptr) Main::m_Stage->SetState(GAMEROOMSTATE::SELECTCHAR);
    });
    return _Result;
}

}  // namespace stylist
