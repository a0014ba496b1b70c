/*
 * Fills the registry from which the layout loader makes the game's own components. GameScene's
 * constructor runs it once, after the engine's types are registered, and Build then hands the same
 * registry to the loader. Being listed here creates nothing: it makes the type available to layout
 * files, while GameScene decides which managers and windows must exist and adds those the layout
 * leaves out.
 */
#include "client/app/GameComponents.h"

#include "client/ads/VideoRewardAds.h"
#include "client/app/EscapeKey.h"
#include "client/app/FPSSHOW.h"
#include "client/app/FileIO.h"
#include "client/app/GUI_ButtonDisableLink.h"
#include "client/app/GUI_ID.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/PanelActionManager.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "client/capture/CaptureWindow.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckListSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/DisplayScale.h"
#include "client/dressroom/EffectPack.h"
#include "client/dressroom/EffectParticle.h"
#include "client/dressroom/EffectSound.h"
#include "client/dressroom/EmptySlot.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitCodeWindow.h"
#include "client/dressroom/PresetSlot.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/dressroom/UIRoot.h"
#include "client/jobs/AlbaPopUpWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxListSlot.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/DeviceID.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "client/net/TransferCodeWindow.h"
#include "client/net/TransferEnterWindow.h"
#include "client/options/PauseWindow.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "client/profile/NumberChooser.h"
#include "client/town/InUICharSortingController_Lobby.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownHint.h"
#include "client/town/TownStore.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "client/town/UIJoystick.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/ui/ComponentRegistry.h"

namespace stylist {

// The registry has to be complete before LoadDirectory runs, because one reported layout problem
// makes GameScene::Build fail and discard the whole tree.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Its m_ID is a declared field, so the number comes from the layout; GUI_IDManager::Init then
    // collects the components by it.
    registry.Register<GUI_ID>();
    // Has no fields: its presence on a label is what CommonFuctions::ActiveSubBtnState looks for.
    registry.Register<GUI_ButtonDisableLink>();
    // Several panels can each carry one. A button that names this type gets the nearest one going
    // up from itself, unless one is registered with Main.
    registry.Register<PanelActionManager>();
    // m_Text is a declared field, so the label it writes to is chosen in the layout.
    registry.Register<FPSSHOW>();
    registry.Register<ItemListSlot>();
    // Also in GameScene's list: one placed below the UI root is adopted there, and a new one is
    // made when there is none.
    registry.Register<Stage>();
    registry.Register<SFXManager>();
    registry.Register<FileIO>();
    registry.Register<MessageBoxManager>();
    registry.Register<PauseWindow>();
    registry.Register<NameChangeWindow>();
    registry.Register<FriendCodeWindow>();
    registry.Register<InputAgeWindow>();
    registry.Register<NumberChooser>();
    registry.Register<TutorialWindow>();
    registry.Register<LoginWindow>();
    registry.Register<TransferCodeWindow>();
    registry.Register<TransferEnterWindow>();
    registry.Register<GoldPanel>();
    registry.Register<DeviceID>();
    registry.Register<CharSlot>();
    registry.Register<EffectPack>();
    registry.Register<EffectParticle>();
    registry.Register<EffectSound>();
    registry.Register<PresetSlot>();
    registry.Register<PreviewWindow>();
    registry.Register<OutfitCodeWindow>();
    registry.Register<VideoRewardAds>();
    registry.Register<SelectCharWindow>();
    registry.Register<ItemTabSlot>();
    registry.Register<ItemSubTabSlot>();
    registry.Register<EmptySlot>();
    registry.Register<UIRoot>();
    // GameScene does not add this one itself, so a layout file has to place it for Escape to close
    // windows.
    registry.Register<EscapeKey>();
    registry.Register<DisplayScale>();
    registry.Register<DeckListWindow>();
    registry.Register<DeckListSlot>();
    registry.Register<AlbaWindow>();
    registry.Register<AlbaSlot>();
    registry.Register<AlbaPopUpWindow>();
    registry.Register<MailBoxWindow>();
    registry.Register<MailBoxListSlot>();
    registry.Register<ContestWindow>();
    registry.Register<ContestSlot>();
    registry.Register<ContestRankingWindow>();
    registry.Register<ContestRankingListSlot>();
    registry.Register<CaptureWindow>();
    registry.Register<TownWindow>();
    // TownStore is not in GameScene's list, unlike TownStoreWindow and LobbyCharManager below.
    registry.Register<TownStore>();
    registry.Register<TownStoreWindow>();
    registry.Register<LobbyCharManager>();
    registry.Register<LobbyCharSlot2>();
    registry.Register<InUICharSortingController_Lobby>();
    registry.Register<UIJoystick>();
    registry.Register<TownHint>();
}

}  // namespace stylist
