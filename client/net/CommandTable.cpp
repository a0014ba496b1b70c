/*
 * Holds the protocol's commands as one table built at compile time and looks them up by name. A
 * row gives a command's request fields in order and a text naming its answer handler; that text is
 * only data here, and nothing is called through it. The server link uses Find both to check
 * outgoing records and to refuse handlers for names the table lacks, so a new command needs a row
 * before its window can register. Answers such as "error" or "banuser" have no row, so Find
 * returns null for them.
 */
#include "client/net/CommandTable.h"

namespace stylist {
namespace {

// Copies the field names into the fixed array and counts them: buyitem gets a fieldCount of 2 and
// five empty slots after it. An eighth name would index past the array, which stops the build
// because the table is constexpr. The views need text that outlives them, as string literals do.
constexpr CommandInfo Cmd(std::string_view command, std::initializer_list<std::string_view> fields,
                          std::string_view handler) {
    CommandInfo info{command, {}, 0, handler};
    for (std::string_view field : fields) info.fields[info.fieldCount++] = field;
    return info;
}

constexpr std::array kCommands{
    Cmd("login", {"GoogleID", "GoogleUserNickName", "UserNickName"}, "PHPServerLayer.RES_Login"),
    Cmd("getcharinfo", {"UserID"}, "UserData.RES_getcharinfo"),
    Cmd("buyitem", {"UserID", "BuyItemIndex"}, "SelectCharWindow.RES_buyitem"),
    Cmd("adsreward", {"UserID"}, "SelectCharWindow.RES_adsreward"),
    Cmd("savecostume", {"UserID", "CostumeIndex"}, "SelectCharWindow.RES_savecostume"),
    Cmd("deletecostume", {"UserID", "DeleteCostumeIndex"}, "DeckListWindow.RES_deletecostume"),
    Cmd("uploadcontest", {"UserID", "UserNickName", "CostumeIndex"}, "SelectCharWindow.RES_uploadcontest"),
    Cmd("getcontestcostume", {"UserID", "VoteAds"}, "ContestWindow.RES_getcontestcostume"),
    Cmd("contestvote", {"UserID", "voteid", "voteUserID", "voterank"}, "ContestWindow.RES_contestvote"),
    Cmd("contestranking", {"UserID"}, "ContestRankingWindow.RES_contestranking"),
    Cmd("startalba", {"UserID", "AlbaIndex"}, "AlbaWindow.RES_startalba"),
    Cmd("endalba", {"UserID", "AlbaIndex", "x2"}, "AlbaWindow.RES_endalba"),
    Cmd("reportmypos", {"UserID", "id", "LastChatMessage", "PosX", "PosY", "CostumeIndex", "StageType"},
        "LobbyCharManager.RES_reportmypos"),
    Cmd("getmaillist", {"UserID"}, "MailBoxWindow.RES_GetMailList"),
    Cmd("getmailboxreward", {"UserID", "MailUniqueIndexArray"}, "MailBoxWindow.RES_GetMailBoxReward"),
    Cmd("readmail", {"UserID", "MailUniqueIndexArray"}, "MailBoxWindow.RES_ReadMail"),
    Cmd("changenickname", {"UserID", "NickName"}, "NameChangeWindow.RES_ChangeNickName"),
    Cmd("recomfriend", {"UserID", "RecomCode"}, "FriendCodeWindow.RES_recomfriend"),
    Cmd("inputbirth", {"UserID", "BirthYear", "BirthMonth"}, "InputAgeWindow.RES_inputbirth"),
    Cmd("gettransfercode", {"UserID"}, "TransferCodeWindow.RES_gettransfercode"),
    // Needs no session: it answers as a sign-in does, for the moved account.
    Cmd("usetransfercode", {"GoogleID", "TransferCode"}, "TransferEnterWindow.RES_usetransfercode"),
    // The client's own tampering report: its fields are whatever the report holds.
    Cmd("reporthack", {}, "PHPServerLayer.RES_ReportHack"),
};

}  // namespace

const CommandInfo* CommandTable::Find(std::string_view command) {
    // Compares whole names, case included. The pointer returned stays valid for the whole run.
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return &info;
    }
    return nullptr;
}

const CommandInfo* CommandTable::Begin() {
    return kCommands.data();
}
const CommandInfo* CommandTable::End() {
    return kCommands.data() + kCommands.size();
}
std::size_t CommandTable::Count() {
    return kCommands.size();
}

}  // namespace stylist
