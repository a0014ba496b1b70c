/*
 * Sends records to the server as enciphered HTTP posts and turns the replies back into answer
 * lines. Login and both forms of Send meet in Send(record), which adds the sign-in keys, encodes,
 * posts through Request, deciphers and splits; a failure at any of these steps after encoding
 * gives nullopt and a text in m_LastError. Login replaces the stored keys, so it decides which
 * account later requests act for. One libcurl handle serves every request of a client.
 */
#include "tests/server/support/TestClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "protocol/RequestEnvelope.h"

namespace servertest {
namespace {

protocol::Cipher MakeCipher(std::string_view key) {
    std::string error;
    auto cipher = protocol::Cipher::Create(key, &error);
    if (!cipher) {
        // A test set-up fault, not something a test could go on from.
        std::fprintf(stderr, "TestClient: unusable cipher key: %s\n", error.c_str());
        std::abort();
    }
    return *cipher;
}

// Clients may be made on several threads, and curl_easy_init would otherwise do the global set-up
// itself, which not every libcurl build can do from two threads at once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may call this several times for one body, hence the append. Returning any number other
// than the bytes given would make it fail the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

TestClient::TestClient(std::string url, std::string_view cipherKey)
    : m_Url(std::move(url)), m_Cipher(MakeCipher(cipherKey)) {
    InitCurlOnce();
    m_Curl = curl_easy_init();
}

TestClient::~TestClient() {
    if (m_Curl != nullptr) curl_easy_cleanup(static_cast<CURL*>(m_Curl));
}

// Taking the handle and leaving nullptr keeps the other's destructor from freeing it. A moved-from
// client can no longer send: Request answers "no HTTP handle". The last error and connection count
// start afresh.
TestClient::TestClient(TestClient&& other) noexcept
    : m_Curl(std::exchange(other.m_Curl, nullptr)),
      m_Url(std::move(other.m_Url)),
      m_Cipher(other.m_Cipher),
      m_UserId(std::move(other.m_UserId)),
      m_LoginKey(std::move(other.m_LoginKey)),
      m_Source(std::move(other.m_Source)),
      m_Headers(std::move(other.m_Headers)) {}

TestClient& TestClient::operator=(TestClient&& other) noexcept {
    if (this != &other) {
        if (m_Curl != nullptr) curl_easy_cleanup(static_cast<CURL*>(m_Curl));
        m_Curl = std::exchange(other.m_Curl, nullptr);
        m_Url = std::move(other.m_Url);
        m_Cipher = other.m_Cipher;
        m_UserId = std::move(other.m_UserId);
        m_LoginKey = std::move(other.m_LoginKey);
        m_Source = std::move(other.m_Source);
        m_Headers = std::move(other.m_Headers);
    }
    return *this;
}

void TestClient::SetLogin(std::string userIdLoginKey, std::string loginKey) {
    m_UserId = std::move(userIdLoginKey);
    m_LoginKey = std::move(loginKey);
}

// Does not add the sign-in keys; Send has put them into the record before it calls this.
std::string TestClient::EncodeBody(const protocol::Record& record) const {
    return protocol::BuildRequestBody(m_Cipher, record);
}

std::optional<protocol::AnswerLine> TestClient::Send(std::string_view select, const Fields& fields) {
    protocol::Record record;
    record.Set("select", std::string(select));
    for (const auto& [key, value] : fields) record.Set(key, value);
    return Send(record);
}

std::optional<protocol::AnswerLine> TestClient::Send(const protocol::Record& record) {
    protocol::Record full = record;
    full.Set("UserIDLoginKey", m_UserId);
    full.Set("LoginKey", m_LoginKey);
    const HttpResult result = Post(EncodeBody(full));
    // Request has already put the transport's message into m_LastError.
    if (!result.Ok()) return std::nullopt;
    if (result.status != 200) {
        m_LastError = "HTTP status " + std::to_string(result.status);
        return std::nullopt;
    }
    auto line = Decipher(result.body);
    if (!line) {
        m_LastError = "the answer does not decipher";
        return std::nullopt;
    }
    auto answer = protocol::SplitAnswerLine(*line);
    if (!answer) m_LastError = "the answer line does not split: " + *line;
    return answer;
}

std::optional<protocol::AnswerLine> TestClient::Login(std::string_view googleId, std::string_view nickname) {
    // Clears an earlier account's keys first, so the request does not carry them and a refused
    // login leaves the client signed out.
    SetLogin("", "-1");
    auto answer = Send("login", {{"GoogleID", std::string(googleId)},
                                 {"GoogleUserNickName", std::string(nickname)},
                                 {"UserNickName", std::string(nickname)}});
    if (answer && answer->command == "login" && answer->result == "1") {
        const auto records = protocol::SplitRecords(answer->payload);
        if (!records.empty()) {
            const auto fields = protocol::SplitFields(records[0]);
            // Field 1 is the account id and field 4 the login key, counted from 0, so a record
            // needs at least five fields; with four the keys stay "" and "-1".
            if (fields.size() > 4) SetLogin(std::string(fields[1]), std::string(fields[4]));
        }
    }
    return answer;
}

HttpResult TestClient::Post(std::string_view body, std::string_view contentType) {
    return Request("POST", m_Url, body, contentType);
}

HttpResult TestClient::Request(std::string_view method, std::string_view url, std::string_view body,
                               std::string_view contentType) {
    HttpResult result;
    m_LastError.clear();
    CURL* curl = static_cast<CURL*>(m_Curl);
    if (curl == nullptr) {
        result.error = m_LastError = "no HTTP handle";
        return result;
    }
    // Drops the options of the previous request but keeps the open connection, so the next
    // exchange can reuse it.
    curl_easy_reset(curl);
    const std::string target(url);
    const std::string verb(method);
    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The "host!" prefix makes libcurl read the rest as an address or host name, not as a network
    // interface's name.
    const std::string source = "host!" + m_Source;
    if (!m_Source.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, source.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    if (verb == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size is given because a string_view need not end in a NUL and may contain one.
        // libcurl does not copy the body, so it must live until curl_easy_perform returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    } else if (verb != "GET") {
        // Changes only the method word; body is sent for POST alone.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }
    curl_slist* headers = nullptr;
    const std::string type = "Content-Type: " + std::string(contentType);
    // A name with nothing after the colon tells libcurl to leave out the header, which it would
    // otherwise add to a POST by itself.
    headers = curl_slist_append(headers, contentType.empty() ? "Content-Type:" : type.c_str());
    for (const std::string& line : m_Headers) headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        result.error = m_LastError = curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &m_LastNewConnections);
    return result;
}

std::vector<std::string> TestClient::FirstRecordFields(const std::optional<protocol::AnswerLine>& answer) {
    std::vector<std::string> fields;
    if (!answer) return fields;
    const auto records = protocol::SplitRecords(answer->payload);
    if (records.empty()) return fields;
    for (std::string_view field : protocol::SplitFields(records[0])) fields.emplace_back(field);
    return fields;
}

std::optional<std::string> TestClient::Decipher(std::string_view body) const {
    return protocol::DecodeAnswer(m_Cipher, body);
}

}  // namespace servertest
