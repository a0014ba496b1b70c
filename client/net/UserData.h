#pragma once
// Everything the client knows about the signed-in user: identity, jewels, the
// point total of owned items, the job in progress, time locks, birth date,
// language and the saved costumes. Filled by the sign-in answer and by
// "getcharinfo"; later answers change single fields. Lives for the whole run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
}

namespace stylist {

class UserData : public engine::Component {
    ENGINE_COMPONENT(UserData)
  public:
    static constexpr int kKorean = 0;
    static constexpr int kEnglish = 1;

    std::string m_NickName;
    std::string m_ID;
    int m_RecomCode = 0;
    std::string m_Email;
    bool m_Admin = false;
    std::string m_SecurityCode;
    int iLoginKey = -1;
    std::int64_t m_HaveJewel = 0;
    std::int64_t m_Point = 0;
    std::int64_t m_AlbaEndTime = 0;
    int m_AlbaIndex = -1;  // -1: no job running (also before sign-in)
    int m_TodayAlbaCnt = 0;
    std::int64_t m_TodayAlbaDay = 0;  // the server day (ServerDay) m_TodayAlbaCnt counts
    std::string m_SaveGoogleID;
    std::string m_GoogleID;
    std::string m_GoogleUserNickName;
    std::vector<DeckInfo> m_DeckList;
    int m_SelectedLanguageIndex = kKorean;
    int m_ContestRewardIndex = 0;
    std::int64_t m_UploadLockEndTime = 0;
    std::int64_t m_VoteLockEndTime = 0;
    int m_BirthYear = 0;
    int m_BirthMonth = 0;

    // 0 for Korean ("ko"), 1 for every other system language.
    static int LanguageIndexFor(std::string_view languageCode);
    // Chooses the language once, from the device's language code. The scene
    // calls it when it creates the object; otherwise InitGUI asks the device.
    void SelectLanguage(std::string_view languageCode);

    // Every change of the jewel total goes through here (the labels follow).
    void SetJewel(std::int64_t _Jewel);
    void SetNickName(std::string _strNickName);
    // ',' separated integers, one per slot of the item (job) table. An empty
    // text changes nothing; a list longer or shorter than the table sets only
    // the slots both cover; an entry that is not a number leaves its slot.
    void LoadBuyItemStateString(std::string_view _ServerStatString);
    void LoadAlbaCntStateString(std::string_view _ServerStatString);
    // The table loader's list reader.
    static bool DotSplit(std::vector<int>& _pDest, std::string_view _Source);

    // The town store's jewel label, which SetJewel keeps up to date too (the
    // store sets it when it binds its widgets).
    engine::Label* m_TownStoreRubyLabel = nullptr;

    engine::Step REQ_getcharinfo();
    std::string RES_getcharinfo(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void InitGUI();

  private:
    bool m_InitGUI = false;
    bool m_LanguageChosen = false;
};

}  // namespace stylist
