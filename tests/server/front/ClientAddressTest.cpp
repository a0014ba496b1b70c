#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/core/ClientAddress.h"

namespace {

TEST(ClientAddress, NormalFormsAndGroups) {
    EXPECT_EQ(server::NormalizeAddress("127.0.0.2"), "127.0.0.2");
    EXPECT_EQ(server::NormalizeAddress("::ffff:127.0.0.2"), "127.0.0.2");
    EXPECT_EQ(server::NormalizeAddress("2001:DB8:0:0::1"), "2001:db8::1");
    EXPECT_EQ(server::NormalizeAddress("127.0.0.2 "), std::nullopt);
    EXPECT_EQ(server::NormalizeAddress("localhost"), std::nullopt);
    EXPECT_EQ(server::NormalizeAddress(""), std::nullopt);
    EXPECT_EQ(server::AddressGroup("10.1.2.3"), "10.1.2.3");
    // One host holds a whole /64: its addresses count as one.
    EXPECT_EQ(server::AddressGroup("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
    EXPECT_EQ(server::AddressGroup("2001:db8:1:2:bbbb::9"), "2001:db8:1:2::/64");
}

TEST(ClientAddress, OnlyTrustedProxiesNameTheClientAndOnlyTheLastHopCounts) {
    const server::ClientAddressResolver resolver({"10.0.0.1", "10.0.0.2"});
    const struct {
        const char* peer;
        const char* forwarded;
        const char* client;
    } cases[] = {
        {"192.0.2.7", "203.0.113.5", "192.0.2.7"},            // not a proxy: its header is its own word
        {"10.0.0.1", "", "10.0.0.1"},                         // a proxy that names nobody
        {"10.0.0.1", "203.0.113.5", "203.0.113.5"},           //
        {"10.0.0.1", "6.6.6.6, 203.0.113.5", "203.0.113.5"},  // the client wrote 6.6.6.6 itself
        {"10.0.0.1", "6.6.6.6,203.0.113.5, 10.0.0.2", "203.0.113.5"},  // through two proxies
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},                          // proxies all the way
        {"10.0.0.1", "203.0.113.5:4711", "203.0.113.5"},               // with a port
        {"10.0.0.1", "[2001:db8::5]:443", "2001:db8::5"},              //
        {"10.0.0.1", "::ffff:203.0.113.5", "203.0.113.5"},             //
        {"10.0.0.1", "203.0.113.5, unknown", "10.0.0.1"},  // not an address: the proxy stands for it
        {"10.0.0.1", "203.0.113.5,", "10.0.0.1"},          //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolver.Resolve(c.peer, c.forwarded), c.client) << c.peer << " / " << c.forwarded;
    }
    const server::ClientAddressResolver nobody;
    EXPECT_FALSE(nobody.TrustsAnyone());
    EXPECT_EQ(nobody.Resolve("10.0.0.1", "203.0.113.5"), "10.0.0.1");
}

}  // namespace
