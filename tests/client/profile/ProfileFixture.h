#pragma once
// A headless client for the profile windows: the shared headless client on
// the scripted link, signed in by hand with a friend code, so that each test
// starts without a sign-in exchange.

#include <string>

#include "tables/ErrorList.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist::test {

class ProfileClient : public HeadlessClient {
  public:
    ProfileClient() : HeadlessClient({.deviceId = "profile-device"}) {
        Build();
        SignInByHand();
        User().m_RecomCode = 5150;
    }

    static std::string Text(int code) { return Main::m_ErrorList->GetErrorText(code); }
};

}  // namespace stylist::test
