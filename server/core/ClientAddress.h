#pragma once
// Who a request comes from: the connection's peer, or, when the peer is a
// proxy the settings trust, the address that proxy says it served. Limits
// per client count under AddressGroup, so that one host cannot slip past
// them by walking through the addresses of its own IPv6 network.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The usual text of an IP address ("::ffff:10.0.0.1" reads as "10.0.0.1"),
// or nullopt when the text is not one.
std::optional<std::string> NormalizeAddress(std::string_view text);

// The address itself for IPv4; the /64 network ("2001:db8:1:2::/64") for IPv6.
std::string AddressGroup(const std::string& address);

class ClientAddressResolver {
  public:
    // trustedProxies: addresses in their normal form.
    explicit ClientAddressResolver(std::vector<std::string> trustedProxies = {});

    bool IsTrusted(const std::string& address) const;
    bool TrustsAnyone() const { return !m_Trusted.empty(); }

    // peer: the connection's address in normal form. forwardedFor: every
    // X-Forwarded-For value of the request, joined by ','. Each trusted proxy
    // appends the address it was reached from, so reading from the right, the
    // first address that is not a trusted proxy is the client's; what stands
    // further left came from the client and proves nothing.
    std::string Resolve(const std::string& peer, std::string_view forwardedFor) const;

  private:
    std::vector<std::string> m_Trusted;
};

}  // namespace server
