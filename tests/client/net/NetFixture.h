#pragma once
// A headless client before sign-in on the scripted link: the shared headless
// client (Korean unless asked otherwise), driven frame by frame from the
// title screen, with a wall clock the test moves by hand for request timeouts.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/app/Stage.h"
#include "client/net/PHPServerLayer.h"
#include "protocol/Answer.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist::test {

inline constexpr const char* kTestDevice = "dev-4242-abcd";

// The fields of a sign-in answer record, by number; tests change single ones.
inline std::vector<std::string> LoginFields() {
    return {"Mina", "acc-77",       "5150", "sec", "31337", "1500",       "",           "",     "", "-1",
            "0",    "1700000000.5", "12",   "3",   "8.0",   "1700000100", "1700000200", "2001", "7"};
}

inline std::string LoginAnswer(const std::vector<std::string>& fields = LoginFields(),
                               const std::string& result = "1") {
    protocol::PayloadBuilder payload;
    payload.Record(std::span<const std::string>(fields));
    return protocol::BuildAnswerLine("login", result, payload.Text());
}

class NetClient : public HeadlessClient {
  public:
    struct Options {
        std::string language = "ko";
        std::string extraSettings;  // more members of the settings object
        bool withUrl = true;

        static Options Language(std::string code) {
            Options options;
            options.language = std::move(code);
            return options;
        }
        static Options Settings(std::string extra) {
            Options options;
            options.extraSettings = std::move(extra);
            return options;
        }
        static Options NoUrl() {
            Options options;
            options.withUrl = false;
            return options;
        }
    };

    NetClient() : NetClient(Options{}) {}
    explicit NetClient(const Options& options)
        : HeadlessClient(
              {.language = options.language,
               .deviceId = kTestDevice,
               .settings = SettingsText(options.withUrl ? kTestUrl : "", kTestKey, options.extraSettings)}) {
        Build();
        Link().m_RealClock = [this] { return wallClock; };
    }

    PHPServerLayer& Link() { return *Main::m_PHPServerLayer; }
    Stage& GetStage() { return *Main::m_Stage; }
    GAMEROOMSTATE State() { return Main::m_Stage->GetState(); }

    // Title music, then the login window on the next frame.
    void ToTitle() { Frames(2); }
    void PressGuest() { ASSERT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin")); }
    // From the title screen through a good sign-in answer.
    void SignIn(const std::string& answer = LoginAnswer()) {
        ToTitle();
        PressGuest();
        Frames(1);
        ASSERT_TRUE(http->Answer(answer));
        Frames(1);
    }

    double wallClock = 1000.0;
};

}  // namespace stylist::test
