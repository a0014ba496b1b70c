#pragma once
// Plain records the store hands out and takes in. Times are whole seconds
// since 1970 (UTC); jewel totals are 64-bit.

#include <optional>
#include <string>

namespace server {

struct AccountRecord {
    long long id = 0;
    std::string googleId;
    std::string nickName;
    int friendCode = 0;
    std::string securityCode;
    int loginKey = -1;
    long long jewels = 0;
    int albaIndex = -1;
    long long albaEndTime = 0;
    int todayAlbaCnt = 0;
    long long uploadLockEnd = 0;
    long long voteLockEnd = 0;
    int birthYear = 0;
    int birthMonth = 0;
    std::optional<int> recommendedBy;  // the friend code this user entered, once
    bool banned = false;
    std::string banReason;
    long long hackBanUntil = 0;
    int hackReports = 0;
};

// Mail kinds the store treats apart: a plain letter carries nothing to collect, and an
// item gift's value is an item index, not jewels.
inline constexpr const char* kPlainMailKind = "Mail";
inline constexpr const char* kItemMailKind = "Item";

struct MailInput {
    std::string from;
    std::string to;
    std::string kind;
    std::string message;
    int tempValue = 0;
    int value = 0;  // jewels paid when collected (an "Item" mail: the item's index)
    long long sendTime = 0;
};

struct MailRecord {
    long long id = 0;
    std::string from;
    std::string to;
    std::string kind;
    std::string message;
    int tempValue = 0;
    int value = 0;
    long long sendTime = 0;
};

struct CostumeRecord {
    long long id = 0;
    std::string costume;
};

}  // namespace server
