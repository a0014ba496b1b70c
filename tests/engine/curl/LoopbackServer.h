#pragma once
// A one-thread HTTP/1.1 server on 127.0.0.1 for the HTTP client's tests: it
// records each request and answers with a canned status and body, or holds
// the connection without answering.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stylist_test {

struct SeenRequest {
    std::string head;  // request line and headers
    std::string body;
};

class LoopbackServer {
  public:
    LoopbackServer(int status, std::string body, bool answer = true);
    ~LoopbackServer();

    int Port() const { return m_Port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/api"; }
    std::vector<SeenRequest> Seen();

  private:
    void Serve();

    int m_Listen = -1;
    int m_Port = 0;
    int m_Status;
    std::string m_Body;
    bool m_Answer;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::vector<SeenRequest> m_Seen;
    std::thread m_Thread;
};

}  // namespace stylist_test
