/*
 * Listens on a loopback port and serves one connection at a time on a background thread: read a
 * request, record it, then answer and close, or keep the connection open. The constructor sets up
 * the socket before it starts the thread, so the port is known as soon as the object exists. Both
 * loops wait at most 20 ms before they look at m_Stop again, which lets the destructor join the
 * thread soon.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace stylist_test {

LoopbackServer::LoopbackServer(int status, std::string body, bool answer)
    : m_Status(status), m_Body(std::move(body)), m_Answer(answer) {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname reads back its choice.
    address.sin_port = 0;
    ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_Listen, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    m_Stop = true;
    // Joined before the socket is closed, as Serve polls it until it ends.
    m_Thread.join();
    ::close(m_Listen);
}

std::vector<SeenRequest> LoopbackServer::Seen() {
    std::lock_guard lock(m_Mutex);
    return m_Seen;
}

void LoopbackServer::Serve() {
    // Unanswered connections stay open until the server stops, so the client meets silence rather
    // than a close.
    std::vector<int> held;
    while (!m_Stop) {
        pollfd waiting{m_Listen, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept(m_Listen, nullptr, nullptr);
        if (client < 0) continue;
        std::string data;
        char buffer[4096];
        std::size_t bodyStart = std::string::npos;
        std::size_t contentLength = 0;
        while (!m_Stop) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) continue;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
            if (bodyStart == std::string::npos) {
                const std::size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                bodyStart = end + 4;
                // Counts only when found ahead of the blank line, so the same text in a body is
                // not taken for a header; 16 is the length of "Content-Length: ".
                const std::size_t at = data.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    contentLength = std::strtoul(data.c_str() + at + 16, nullptr, 10);
            }
            if (data.size() >= bodyStart + contentLength) break;
        }
        // The headers never ended: all that came counts as head, and the body is empty.
        if (bodyStart == std::string::npos) bodyStart = data.size();
        {
            // Recorded before the answer goes out, so a client that has its reply finds the
            // request in Seen().
            std::lock_guard lock(m_Mutex);
            m_Seen.push_back({data.substr(0, bodyStart), data.substr(bodyStart)});
        }
        if (!m_Answer) {
            held.push_back(client);
            continue;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(m_Status) +
                                   " X\r\nContent-Length: " + std::to_string(m_Body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + m_Body;
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(client);
    }
    for (int client : held) ::close(client);
}

}  // namespace stylist_test
