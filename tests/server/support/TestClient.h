#pragma once
// Talks to a running stylist-server over real HTTP the way the game client
// does: a record with "select" first and the sign-in keys last, as JSON,
// enciphered, Base64, in the form field "data". One connection, kept alive
// between requests. Not shared between threads; make one per thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/Answer.h"
#include "protocol/Cipher.h"
#include "protocol/Record.h"

namespace servertest {

struct HttpResult {
    long status = 0;  // 0 when the exchange failed
    std::string body;
    std::string error;  // the transport's message when the exchange failed
    bool Ok() const { return error.empty(); }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

class TestClient {
  public:
    // url: "http://127.0.0.1:PORT/api".
    TestClient(std::string url, std::string_view cipherKey);
    ~TestClient();
    TestClient(TestClient&& other) noexcept;
    TestClient& operator=(TestClient&& other) noexcept;
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // The keys every later request ends with (before sign-in: "" and "-1").
    void SetLogin(std::string userIdLoginKey, std::string loginKey);
    const std::string& UserId() const { return m_UserId; }
    // Connects from this local address (say "127.0.0.3", to stand for another client).
    void SetSourceAddress(std::string address) { m_Source = std::move(address); }
    // Header lines every later request carries ("X-Forwarded-For: 10.0.0.1").
    void SetHeaders(std::vector<std::string> lines) { m_Headers = std::move(lines); }
    const std::string& LoginKey() const { return m_LoginKey; }

    // select, the fields in order, then UserIDLoginKey and LoginKey. nullopt
    // when the exchange fails or the answer does not decipher or split
    // (LastError() says which).
    std::optional<protocol::AnswerLine> Send(std::string_view select, const Fields& fields = {});
    // The record as it stands, with the sign-in keys appended.
    std::optional<protocol::AnswerLine> Send(const protocol::Record& record);
    // Sends "login" (GoogleID, GoogleUserNickName, UserNickName) and, on
    // result "1", keeps the account id and key of the answer for later requests.
    std::optional<protocol::AnswerLine> Login(std::string_view googleId, std::string_view nickname);

    // A raw exchange; path empty means the url's own.
    HttpResult Post(std::string_view body,
                    std::string_view contentType = "application/x-www-form-urlencoded");
    HttpResult Request(std::string_view method, std::string_view url, std::string_view body = {},
                       std::string_view contentType = {});
    // The fields of an answer's first record (none without an answer or a record).
    static std::vector<std::string> FirstRecordFields(const std::optional<protocol::AnswerLine>& answer);

    // The answer line of an HTTP body, or nullopt.
    std::optional<std::string> Decipher(std::string_view body) const;
    // The body a well-formed request for the record would carry.
    std::string EncodeBody(const protocol::Record& record) const;

    // New connections the last exchange opened (0 when it reused one).
    long LastNewConnections() const { return m_LastNewConnections; }
    const std::string& LastError() const { return m_LastError; }
    const std::string& Url() const { return m_Url; }

  private:
    void* m_Curl = nullptr;
    std::string m_Url;
    protocol::Cipher m_Cipher;
    std::string m_UserId;
    std::string m_LoginKey = "-1";
    std::string m_Source;
    std::vector<std::string> m_Headers;
    long m_LastNewConnections = 0;
    std::string m_LastError;
};

}  // namespace servertest
