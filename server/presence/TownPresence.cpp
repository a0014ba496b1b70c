#include "server/presence/TownPresence.h"

#include <algorithm>
#include <utility>

namespace server {

TownPresence& TownPresence::Shared() {
    static TownPresence presence;
    return presence;
}

void TownPresence::Expire(double now) {
    std::erase_if(m_Order, [&](long long id) {
        auto it = m_Entries.find(id);
        if (it == m_Entries.end()) return true;
        if (now - it->second.reportedAt <= kExpireSeconds) return false;
        m_Entries.erase(it);
        return true;
    });
}

std::vector<TownEntry> TownPresence::Report(TownEntry entry, double now) {
    std::lock_guard lock(m_Mutex);
    Expire(now);
    entry.reportedAt = now;
    const long long id = entry.userId;
    auto [it, added] = m_Entries.insert_or_assign(id, std::move(entry));
    (void)it;
    if (added) m_Order.push_back(id);
    std::vector<TownEntry> everyone;
    everyone.reserve(m_Order.size());
    for (long long each : m_Order) everyone.push_back(m_Entries.at(each));
    return everyone;
}

std::vector<TownEntry> TownPresence::List(double now) {
    std::lock_guard lock(m_Mutex);
    Expire(now);
    std::vector<TownEntry> everyone;
    everyone.reserve(m_Order.size());
    for (long long each : m_Order) everyone.push_back(m_Entries.at(each));
    return everyone;
}

std::size_t TownPresence::Count() {
    std::lock_guard lock(m_Mutex);
    return m_Entries.size();
}

void TownPresence::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
    m_Order.clear();
}

}  // namespace server
