#pragma once
// A test-side HTTP link: it keeps every form a client posts, deciphers it so
// that tests can read the request record, and finishes each exchange only
// when the test says how (an enciphered answer line, a raw body, a transport
// failure), or never.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "protocol/Cipher.h"

namespace stylist::test {

class ScriptedHttp final : public engine::Http {
  public:
    struct Posted {
        engine::HttpHandle handle = engine::kNoHttpRequest;
        std::string url;
        std::string field;
        std::string value;  // the field's value as posted (Base64)
        std::string json;   // its deciphered record, empty when it did not decipher
        double timeoutSeconds = 0.0;
        bool finished = false;
        bool cancelled = false;
    };

    explicit ScriptedHttp(const std::string& key);

    engine::HttpHandle PostForm(const std::string& url, const std::string& field, const std::string& value,
                                double timeoutSeconds) override;
    engine::HttpResult Poll(engine::HttpHandle handle) override;
    void Cancel(engine::HttpHandle handle) override;

    // Finishes the oldest open exchange; false when none is open.
    bool Answer(const std::string& line, int status = 200);
    bool AnswerBody(const std::string& body, int status = 200);
    bool FailTransport(const std::string& error = "connection refused");

    std::size_t OpenCount() const;
    const std::vector<Posted>& AllPosted() const { return m_Posted; }
    // The record of the n-th post (0 first); empty when there is none.
    std::string JsonOf(std::size_t n) const { return n < m_Posted.size() ? m_Posted[n].json : std::string(); }
    // The "select" of every post, in order, for quick checks.
    std::vector<std::string> Commands() const;

    std::string Encipher(const std::string& line) const;

  private:
    Posted* OldestOpen();

    protocol::Cipher m_Cipher;
    std::vector<Posted> m_Posted;
    std::map<engine::HttpHandle, engine::HttpResult> m_Done;
    engine::HttpHandle m_Next = 1;
};

}  // namespace stylist::test
