/*
 * Posts single form fields over libcurl without blocking and hands the answers out by handle.
 * PostForm registers a Transfer and adds it to the shared multi handle, Update drives the
 * transfers and marks finished ones, and Poll delivers a result and drops its entry. Failures at
 * the start take the same road, so a caller learns of them through Poll. An entry lives in
 * m_Transfers until Poll or Cancel erases it.
 */
#include "engine/backends/curl/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "base/Log.h"

namespace engine {
namespace {

// libcurl's global setup is shared by the process, so call_once limits it to one run however many
// CurlHttp objects are made.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) base::LogError("curl: global init failed");
    });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// Form-encodes one value: everything but the unreserved characters is
// percent-encoded, so '+', '/' and '=' of Base64 reach the server intact.
std::string FormEscape(CURL* easy, const std::string& text) {
    // The escaped text is allocated by curl and has to go back through curl_free, hence the copy
    // into a string.
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

bool IsWebUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

// State of one request. It is held by unique_ptr because curl keeps raw pointers to the object and
// its error buffer, so its address must not change while the easy handle exists.
struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResult result;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first, as it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit: a total of exactly
        // 16777216 bytes is kept, while a chunk that would pass it is dropped whole.
        if (self->result.body.size() + bytes > kMaxBodyBytes) {
            self->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->result.body.append(data, bytes);
        return bytes;
    }
};

CurlHttp::CurlHttp() {
    GlobalInitOnce();
    m_Multi = curl_multi_init();
    if (!m_Multi) base::LogError("curl: cannot create the transfer set; requests will fail");
}

CurlHttp::~CurlHttp() {
    for (auto& [handle, transfer] : m_Transfers) {
        // Only pending transfers can still be attached to the multi handle. They are detached
        // first, then the easy handles are freed, and the multi handle goes last.
        if (m_Multi && transfer->easy && transfer->result.state == HttpResult::State::Pending) {
            curl_multi_remove_handle(Multi(m_Multi), transfer->easy);
        }
    }
    m_Transfers.clear();
    if (m_Multi) curl_multi_cleanup(Multi(m_Multi));
}

HttpHandle CurlHttp::PostForm(const std::string& url, const std::string& field, const std::string& value,
                              double timeoutSeconds) {
    const HttpHandle handle = m_NextHandle++;
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    // Registered before anything can fail, so every handle returned has an entry for Poll to find.
    // The reference t stays valid because only the pointer moves.
    m_Transfers.emplace(handle, std::move(transfer));

    auto fail = [&](const std::string& why) {
        t.result.state = HttpResult::State::Failed;
        t.result.error = why;
        base::LogWarning("http: ", why);
        return handle;
    };
    if (!IsWebUrl(url)) return fail("refused a request to a URL that is not http or https");
    if (!m_Multi) return fail("no transfer set");
    t.easy = curl_easy_init();
    if (!t.easy) return fail("cannot create a transfer");

    const std::string body = FormEscape(t.easy, field) + "=" + FormEscape(t.easy, value);
    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The size has to be set before COPYPOSTFIELDS, which uses it to know how much to copy. The
    // copy is needed because body is gone when this method returns.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Signals are the game's, and the multi interface needs no alarm() for timeouts.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    // A form post gets its answer straight back; a 100-continue round trip only adds latency.
    t.headers = curl_slist_append(nullptr, "Expect:");
    // curl does not copy the list, so the Transfer owns it until the easy handle is gone.
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    if (timeoutSeconds > 0.0) {
        // To curl a timeout of 0 means none, so a tiny limit is raised: 0.0004 seconds truncates
        // to 0 ms and becomes 1.
        const long ms = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
        curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, ms);
    }
    const CURLMcode added = curl_multi_add_handle(Multi(m_Multi), t.easy);
    if (added != CURLM_OK)
        return fail(std::string("cannot start the transfer: ") + curl_multi_strerror(added));
    return handle;
}

// Turns curl's verdict into the result. A 404 is still CURLE_OK and ends Done with status 404. For
// failures the size limit is named first, since curl itself would only report a write error; then
// comes the detailed error buffer, then the generic text.
void CurlHttp::Finish(Transfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.result.status = static_cast<int>(status);
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        transfer.result.state = HttpResult::State::Done;
    } else {
        transfer.result.state = HttpResult::State::Failed;
        if (transfer.tooLarge) {
            transfer.result.error = "answer larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else {
            transfer.result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        base::LogDebug("http: transfer failed: ", transfer.result.error);
    }
}

void CurlHttp::Update() {
    if (!m_Multi || m_Transfers.empty()) return;
    int running = 0;
    const CURLMcode performed = curl_multi_perform(Multi(m_Multi), &running);
    if (performed != CURLM_OK) base::LogWarning("http: ", curl_multi_strerror(performed));
    int queued = 0;
    // One perform may finish several transfers, so the message queue is emptied each time.
    while (CURLMsg* message = curl_multi_info_read(Multi(m_Multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (auto& [handle, transfer] : m_Transfers) {
            if (transfer->easy != message->easy_handle) continue;
            // The message is read before the handle is removed, because removal invalidates it.
            // The easy handle itself lives on until the entry is erased.
            Finish(*transfer, message->data.result);
            curl_multi_remove_handle(Multi(m_Multi), transfer->easy);
            break;
        }
    }
}

HttpResult CurlHttp::Poll(HttpHandle handle) {
    auto it = m_Transfers.find(handle);
    if (it == m_Transfers.end()) {
        HttpResult unknown;
        unknown.state = HttpResult::State::Failed;
        unknown.error = "unknown request";
        return unknown;
    }
    if (it->second->result.state == HttpResult::State::Pending) {
        HttpResult pending;
        return pending;
    }
    // A finished result is delivered once: it is moved out and the entry erased, so a second Poll
    // with the same handle reports an unknown request.
    HttpResult result = std::move(it->second->result);
    m_Transfers.erase(it);
    return result;
}

void CurlHttp::Cancel(HttpHandle handle) {
    auto it = m_Transfers.find(handle);
    if (it == m_Transfers.end()) return;
    // A finished transfer was already detached in Update, so only a pending one is removed here.
    // An unknown handle is ignored, which makes cancelling twice harmless.
    if (m_Multi && it->second->easy && it->second->result.state == HttpResult::State::Pending) {
        curl_multi_remove_handle(Multi(m_Multi), it->second->easy);
    }
    m_Transfers.erase(it);
}

std::size_t CurlHttp::PendingCount() const {
    return m_Transfers.size();
}

}  // namespace engine
