#pragma once
// Every command of the protocol: its request fields in order (between
// "select" and the sign-in keys) and the class that handles its answer. The
// server link checks requests against it and dispatches answers by it; the
// windows register their handlers with the link (PHPServerLayer::SetAnswerHandler).

#include <array>
#include <initializer_list>
#include <string_view>

namespace stylist {

struct CommandInfo {
    std::string_view command;
    // Request fields in order; at most seven.
    std::array<std::string_view, 7> fields;
    std::size_t fieldCount;
    // "Class.Handler", for the developer log.
    std::string_view handler;
};

class CommandTable {
  public:
    // The commands the server may send in answer to any request.
    static constexpr std::string_view kError = "error";
    static constexpr std::string_view kBanUser = "banuser";
    static constexpr std::string_view kHackBanTime = "hackbantime";
    static constexpr std::string_view kKeyError = "keyerror";

    // Null for a command the protocol does not have.
    static const CommandInfo* Find(std::string_view command);
    static const CommandInfo* Begin();
    static const CommandInfo* End();
    static std::size_t Count();
};

}  // namespace stylist
