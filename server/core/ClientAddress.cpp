/*
 * Works out which address a request counts under and brings addresses into one comparable text
 * form. Resolve walks the forwarded list from the right, strips blanks and ports from each entry
 * and passes it through NormalizeAddress before testing it against the trusted list. Trust is an
 * exact text comparison, so the list and the peer must already be in normal form. AddressGroup
 * then widens an IPv6 address to its network for counting.
 */
#include "server/core/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace server {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Some proxies write "[v6]:port" or "v4:port"; the port says nothing about the client.
std::string_view WithoutPort(std::string_view text) {
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // For "[v6]:port" the bracket closes at 3, so two characters from position 1 give "v6".
        // Without a closing bracket the result is empty, which NormalizeAddress refuses.
        return close == std::string_view::npos ? std::string_view() : text.substr(1, close - 1);
    }
    // Exactly one colon means a port follows. Two or more mean a bare IPv6 address, which must
    // stay whole.
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos)
        return text.substr(0, colon);
    return text;
}

}  // namespace

std::optional<std::string> NormalizeAddress(std::string_view text) {
    // INET6_ADDRSTRLEN includes the closing zero, so text of that length or more cannot be an
    // address. The copy below supplies the zero that inet_pton needs.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    const std::string bare(text);
    char out[INET6_ADDRSTRLEN];
    in_addr v4{};
    if (inet_pton(AF_INET, bare.c_str(), &v4) == 1)
        return std::string(inet_ntop(AF_INET, &v4, out, sizeof out));
    in6_addr v6{};
    if (inet_pton(AF_INET6, bare.c_str(), &v6) != 1) return std::nullopt;
    static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // An IPv4 client on an IPv6 socket shows up in this mapped form. Reducing it to the last four
    // bytes gives one client one text.
    if (std::memcmp(v6.s6_addr, kMappedPrefix, sizeof kMappedPrefix) == 0) {
        std::memcpy(&v4, v6.s6_addr + 12, 4);
        return std::string(inet_ntop(AF_INET, &v4, out, sizeof out));
    }
    return std::string(inet_ntop(AF_INET6, &v6, out, sizeof out));
}

std::string AddressGroup(const std::string& address) {
    in6_addr v6{};
    // IPv4 text does not parse as IPv6 and is returned unchanged, as is an empty address.
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    // Clears the lower 8 of the 16 bytes, so all hosts of one /64 network share a counter.
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char out[INET6_ADDRSTRLEN];
    return std::string(inet_ntop(AF_INET6, &v6, out, sizeof out)) + "/64";
}

ClientAddressResolver::ClientAddressResolver(std::vector<std::string> trustedProxies)
    : m_Trusted(std::move(trustedProxies)) {}

bool ClientAddressResolver::IsTrusted(const std::string& address) const {
    return std::find(m_Trusted.begin(), m_Trusted.end(), address) != m_Trusted.end();
}

std::string ClientAddressResolver::Resolve(const std::string& peer, std::string_view forwardedFor) const {
    std::string client = peer;
    std::string_view rest = forwardedFor;
    // An untrusted peer ends the loop at once, so its header is never read. If every entry is a
    // trusted proxy, the leftmost one is the result.
    while (IsTrusted(client) && !rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string_view entry =
            TrimBlanks(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        const std::optional<std::string> address = NormalizeAddress(WithoutPort(entry));
        // A proxy we trust wrote this entry; one that is not an address names no
        // client, so the proxy that wrote it stands for the request.
        if (!address) break;
        client = *address;
    }
    return client;
}

}  // namespace server
