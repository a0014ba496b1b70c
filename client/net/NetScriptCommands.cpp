#include "client/net/NetScriptCommands.h"

#include <chrono>
#include <string>
#include <thread>

#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "engine/core/App.h"

namespace stylist {
namespace {

using Outcome = ScriptRunner::Outcome;

constexpr double kDefaultLimitSeconds = 20.0;
// A request that waits for the free link checks every 0.1 s (3 frames); six
// idle frames in a row mean none is waiting.
constexpr int kIdleFrames = 6;

Outcome WaitLink(ScriptRunner& runner, std::string_view args) {
    double limit = kDefaultLimitSeconds;
    if (!args.empty() && (!AnswerRecord::ParseDouble(args, limit) || limit <= 0.0)) {
        return Outcome::Fail("'" + std::string(args) + "' is not a number of seconds");
    }
    const PHPServerLayer* link = Main::m_PHPServerLayer;
    if (link == nullptr) return Outcome::Fail("the game has no server link");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    int idle = 0;
    while (idle < kIdleFrames) {
        if (std::chrono::steady_clock::now() > deadline) {
            return Outcome::Fail("the server link was still busy after " +
                                 std::string(args.empty() ? "20" : args) + " seconds");
        }
        runner.GetApp().RunFrames(1);
        if (link->isSending()) {
            idle = 0;
            // Gives the server time to answer instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            ++idle;
        }
        if (runner.GetApp().QuitRequested()) break;
    }
    return Outcome::Done();
}

// The usage texts are those of the list in NetScriptCommands.h.
constexpr ScriptRunner::CommandEntry kCommands[] = {
    {"wait-link", "[SECONDS]", &WaitLink},
};

}  // namespace

std::span<const ScriptRunner::CommandEntry> NetScriptCommands() {
    return kCommands;
}

void AddNetScriptCommands(ScriptRunner& runner) {
    runner.AddCommands(NetScriptCommands());
}

}  // namespace stylist
