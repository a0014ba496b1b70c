#pragma once
// The caps on open connections, in total and per client address, shared by
// the acceptor (which opens) and the I/O threads (whose connections close).
// Sized from the open-file limit unless the settings name them.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class ConnectionLimits {
  public:
    enum class Verdict { Accepted, TooManyInTotal, TooManyFromAddress };

    ConnectionLimits(std::size_t total, std::size_t perAddress) : m_Total(total), m_PerAddress(perAddress) {}

    // Counts a new connection from `group` unless a cap is reached. A trusted
    // proxy carries many clients, so only the total cap applies to it.
    Verdict Open(const std::string& group, bool proxy);
    void Close(const std::string& group);

    std::size_t OpenCount() const;
    std::size_t Total() const { return m_Total; }
    std::size_t PerAddress() const { return m_PerAddress; }

    // Raises the soft open-file limit to the hard one and returns it.
    static std::size_t RaiseOpenFileLimit();
    static std::size_t OpenFileLimit();
    // The caps for an open-file limit: what the process itself needs (database
    // files, event loops, logs) is kept back from the total; one address may
    // hold an eighth of it, which leaves room for players behind a shared address.
    static std::size_t TotalFor(std::size_t openFileLimit, int ioThreads);
    static std::size_t PerAddressFor(std::size_t total);

  private:
    const std::size_t m_Total;
    const std::size_t m_PerAddress;
    mutable std::mutex m_Mutex;
    std::size_t m_Open = 0;
    std::unordered_map<std::string, std::size_t> m_ByGroup;
};

}  // namespace server
