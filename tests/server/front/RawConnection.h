#pragma once
// A plain TCP connection to the front for the cases a full HTTP client
// hides: connections held open, half-sent requests, "Expect: 100-continue".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace servertest {

class RawConnection {
  public:
    // address: "127.0.0.1:PORT"; source: the local address to connect from (empty: any).
    explicit RawConnection(const std::string& address, const std::string& source = {}) {
        const auto colon = address.rfind(':');
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<uint16_t>(std::atoi(address.c_str() + colon + 1)));
        inet_pton(AF_INET, address.substr(0, colon).c_str(), &peer.sin_addr);
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_Fd >= 0 && !source.empty()) {
            // The port is chosen at connect, for this peer: a port picked at
            // bind may already be in use towards it when many tests connect at once.
            const int on = 1;
            ::setsockopt(m_Fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, source.c_str(), &local.sin_addr);
            if (::bind(m_Fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                m_Error = std::string("bind: ") + std::strerror(errno);
                ::close(m_Fd);
                m_Fd = -1;
            }
        }
        if (m_Fd < 0 && m_Error.empty()) m_Error = std::string("socket: ") + std::strerror(errno);
        if (m_Fd >= 0 && ::connect(m_Fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            m_Error = std::string("connect: ") + std::strerror(errno);
            ::close(m_Fd);
            m_Fd = -1;
        }
    }
    ~RawConnection() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return m_Fd >= 0; }
    // Why it is not connected ("" when it is).
    const std::string& Error() const { return m_Error; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Reads one response: its head and a Content-Length body. Empty when the
    // peer closed first or nothing came within timeoutMs.
    std::string ReadResponse(int timeoutMs = 20000) {
        for (;;) {
            const auto headEnd = m_Pending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t length = 0;
                const auto field = m_Pending.find("Content-Length: ");
                if (field != std::string::npos && field < headEnd) {
                    length = std::strtoul(m_Pending.c_str() + field + 16, nullptr, 10);
                }
                const std::size_t total = headEnd + 4 + length;
                if (m_Pending.size() >= total) {
                    std::string response = m_Pending.substr(0, total);
                    m_Pending.erase(0, total);
                    return response;
                }
            }
            if (!ReadMore(timeoutMs)) return {};
        }
    }

    // True when the peer has closed the connection (within timeoutMs).
    bool PeerClosed(int timeoutMs = 20000) {
        while (ReadMore(timeoutMs)) {
        }
        return m_Closed;
    }

    static std::string Post(std::string_view path, std::string_view body) {
        return "POST " + std::string(path) +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
    }

    static std::string Body(const std::string& response) {
        const auto headEnd = response.find("\r\n\r\n");
        return headEnd == std::string::npos ? std::string() : response.substr(headEnd + 4);
    }

  private:
    bool ReadMore(int timeoutMs) {
        pollfd wait{m_Fd, POLLIN, 0};
        if (m_Fd < 0 || ::poll(&wait, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::recv(m_Fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_Closed = true;
            return false;
        }
        m_Pending.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_Fd = -1;
    std::string m_Error;
    std::string m_Pending;
    bool m_Closed = false;
};

}  // namespace servertest
