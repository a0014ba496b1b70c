/*
 * Keeps a total and a per-group count of open connections under one mutex; each accepted Open
 * needs one Close with the same group, while static helpers derive both caps from the descriptor
 * limit.
 */
#include "server/http/ConnectionLimits.h"

#include <sys/resource.h>

#include <algorithm>

namespace server {

ConnectionLimits::Verdict ConnectionLimits::Open(const std::string& group, bool proxy) {
    std::lock_guard lock(m_Mutex);
    if (m_Open >= m_Total) return Verdict::TooManyInTotal;
    std::size_t& fromGroup = m_ByGroup[group];
    if (!proxy && fromGroup >= m_PerAddress) {
        // The lookup above inserted a zero entry, which a cap of 0 would otherwise leave behind.
        if (fromGroup == 0) m_ByGroup.erase(group);
        return Verdict::TooManyFromAddress;
    }
    // Proxies are counted here too, so Close treats every group alike.
    ++fromGroup;
    ++m_Open;
    return Verdict::Accepted;
}

void ConnectionLimits::Close(const std::string& group) {
    std::lock_guard lock(m_Mutex);
    const auto found = m_ByGroup.find(group);
    if (found == m_ByGroup.end()) return;
    if (--found->second == 0) m_ByGroup.erase(found);
    if (m_Open > 0) --m_Open;
}

std::size_t ConnectionLimits::OpenCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Open;
}

std::size_t ConnectionLimits::RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // An unlimited hard limit is not a number the kernel takes for open files.
        if (raised.rlim_cur == RLIM_INFINITY) raised.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_NOFILE, &raised);
    }
    // Read back because setrlimit may have failed; this returns the limit in force.
    return OpenFileLimit();
}

std::size_t ConnectionLimits::OpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    return limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t ConnectionLimits::TotalFor(std::size_t openFileLimit, int ioThreads) {
    // Per I/O thread: its event loop's descriptors and a database file with its journal files.
    const std::size_t reserve = 64 + 8 * static_cast<std::size_t>(std::max(ioThreads, 1));
    // With 4 threads the reserve is 96, so 1024 descriptors give 928; the comparison also keeps
    // the unsigned subtraction from wrapping.
    return openFileLimit > reserve + 16 ? openFileLimit - reserve : 16;
}

std::size_t ConnectionLimits::PerAddressFor(std::size_t total) {
    // A total of 928 gives 116; totals below 64 get 8.
    return std::max<std::size_t>(8, total / 8);
}

}  // namespace server
