/*
 * Stands in for the network: posts are kept in order and deciphered on arrival, and a test later
 * finishes the oldest open one with a body or a failure. The outcome waits in m_Done under the
 * post's handle until Poll hands it out. Posts stay in the list after they finish, so tests can
 * still read them.
 */
#include "tests/client/net/ScriptedHttp.h"

#include <stdexcept>

namespace stylist::test {
namespace {

protocol::Cipher MakeCipher(const std::string& key) {
    std::string error;
    auto cipher = protocol::Cipher::Create(key, &error);
    // A key the cipher refuses stops the test here with the reason, instead of surfacing later as
    // unreadable answers.
    if (!cipher) throw std::runtime_error("test key: " + error);
    return *cipher;
}

std::string SelectOf(const std::string& json) {
    const std::string head = "{\"select\":\"";
    // Works on the text without parsing JSON, so "select" must be the first member, written
    // without spaces. For {"select":"login", the head is 11 characters and the next quote is at
    // 16, giving "login".
    if (json.rfind(head, 0) != 0) return {};
    const std::size_t end = json.find('"', head.size());
    return end == std::string::npos ? std::string() : json.substr(head.size(), end - head.size());
}

}  // namespace

ScriptedHttp::ScriptedHttp(const std::string& key) : m_Cipher(MakeCipher(key)) {}

engine::HttpHandle ScriptedHttp::PostForm(const std::string& url, const std::string& field,
                                          const std::string& value, double timeoutSeconds) {
    Posted posted;
    posted.handle = m_Next++;
    posted.url = url;
    posted.field = field;
    posted.value = value;
    posted.json = m_Cipher.DecryptFromBase64(value).value_or("");
    posted.timeoutSeconds = timeoutSeconds;
    m_Posted.push_back(posted);
    return posted.handle;
}

engine::HttpResult ScriptedHttp::Poll(engine::HttpHandle handle) {
    auto it = m_Done.find(handle);
    if (it == m_Done.end()) {
        for (const Posted& posted : m_Posted) {
            // A post still open gets a default result, which the caller reads as not finished yet.
            if (posted.handle == handle && !posted.finished) return {};
        }
        engine::HttpResult unknown;
        unknown.state = engine::HttpResult::State::Failed;
        unknown.error = "unknown request";
        return unknown;
    }
    engine::HttpResult result = std::move(it->second);
    // A result is handed out once; polling the same handle again ends in the "unknown request"
    // failure above.
    m_Done.erase(it);
    return result;
}

void ScriptedHttp::Cancel(engine::HttpHandle handle) {
    for (Posted& posted : m_Posted) {
        if (posted.handle == handle && !posted.finished) {
            posted.finished = true;
            posted.cancelled = true;
        }
    }
    // Also discards an outcome that was queued but not yet polled; such a post was already
    // finished, so it is not marked cancelled.
    m_Done.erase(handle);
}

ScriptedHttp::Posted* ScriptedHttp::OldestOpen() {
    for (Posted& posted : m_Posted) {
        if (!posted.finished) return &posted;
    }
    return nullptr;
}

bool ScriptedHttp::AnswerBody(const std::string& body, int status) {
    Posted* open = OldestOpen();
    if (open == nullptr) return false;
    // Set on answering, not on polling, so a second answer before the next frame goes to the next
    // open post.
    open->finished = true;
    engine::HttpResult result;
    result.state = engine::HttpResult::State::Done;
    result.status = status;
    result.body = body;
    m_Done[open->handle] = std::move(result);
    return true;
}

bool ScriptedHttp::Answer(const std::string& line, int status) {
    return AnswerBody(Encipher(line), status);
}

bool ScriptedHttp::FailTransport(const std::string& error) {
    Posted* open = OldestOpen();
    if (open == nullptr) return false;
    open->finished = true;
    engine::HttpResult result;
    result.state = engine::HttpResult::State::Failed;
    result.error = error;
    m_Done[open->handle] = std::move(result);
    return true;
}

std::size_t ScriptedHttp::OpenCount() const {
    std::size_t count = 0;
    for (const Posted& posted : m_Posted) count += posted.finished ? 0 : 1;
    return count;
}

std::vector<std::string> ScriptedHttp::Commands() const {
    std::vector<std::string> commands;
    for (const Posted& posted : m_Posted) commands.push_back(SelectOf(posted.json));
    return commands;
}

std::string ScriptedHttp::Encipher(const std::string& line) const {
    return m_Cipher.EncryptToBase64(line);
}

}  // namespace stylist::test
