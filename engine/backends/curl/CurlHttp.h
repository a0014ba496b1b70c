#pragma once
// engine::Http on libcurl's multi interface. Transfers move on only in
// Update(), which the app calls once a frame; nothing here blocks or starts a
// thread. A transfer that got any HTTP answer (error statuses included) ends
// Done with its status and body; one that got no answer ends Failed with the
// reason in `error`.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Http.h"

namespace engine {

class CurlHttp : public Http {
  public:
    // Answers larger than this are cut off and the transfer fails: an answer
    // is a few kilobytes, so anything near this is a broken or hostile peer.
    static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;

    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // `timeoutSeconds` <= 0 means no limit on the whole exchange. Only http://
    // and https:// URLs are accepted; anything else fails on the next poll.
    HttpHandle PostForm(const std::string& url, const std::string& field, const std::string& value,
                        double timeoutSeconds) override;
    HttpResult Poll(HttpHandle handle) override;
    void Cancel(HttpHandle handle) override;
    void Update() override;

    // Transfers started and not yet polled to their end (for tests and the log).
    std::size_t PendingCount() const;

  private:
    struct Transfer;

    void Finish(Transfer& transfer, int curlCode);

    void* m_Multi = nullptr;  // CURLM*, kept opaque so callers need no curl headers
    std::map<HttpHandle, std::unique_ptr<Transfer>> m_Transfers;
    HttpHandle m_NextHandle = 1;
};

}  // namespace engine
