/*
 * Plays clips by name through one audio object and decides once per frame whether a press still
 * needs the default click. Start fills the clip list and the random source; PlaySound then looks a
 * name up in that list and in the sound table and takes either the music or the effect route. The
 * press logic rests on a shared counter of effect requests: PressStarted stores it, PlaySound
 * raises it and LateUpdate compares the two. This needs the hook to run before a control's other
 * handlers, so it is prepended to their bindings.
 */
#include "client/app/SFXManager.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/options/PauseWindow.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tables/GameTableManager.h"

namespace stylist {

// A folder that cannot be opened gives an empty list, because the error code overload then yields
// the end iterator instead of throwing. Extensions are compared by case, so "a.WAV" is not listed.
std::vector<std::string> SFXManager::ListClips(const std::filesystem::path& resourceRoot) {
    std::vector<std::string> clips;
    std::error_code error;
    const std::filesystem::path folder = resourceRoot / "assets" / "sounds";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && (extension == ".wav" || extension == ".ogg")) {
            clips.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting makes the list the same from run to run.
    std::sort(clips.begin(), clips.end());
    return clips;
}

void SFXManager::BindOps() {
    ops.On("InitGUI", [this] {
        if (HasNode()) {
            // The interface root need not lie below this manager's node, so the search climbs to
            // the top of the tree and goes down from there.
            engine::Node* top = &node();
            while (top->Parent() != nullptr) top = top->Parent();
            if (engine::Node* ui = top->FindDeep(GUI_IDManager::kUiRootName)) HookPresses(*ui);
        }
    });
    ops.On("PressStarted", [this] { PressStarted(); });
}

void SFXManager::HookFirst(engine::EventBindings& bindings) {
    // Makes hooking repeatable: a control that already has a binding to this manager is left as it
    // is, so InitGUI may run again.
    for (const auto& binding : bindings.List()) {
        if (binding.target == this) return;
    }
    bindings.Prepend(this, "PressStarted");
}

void SFXManager::HookPresses(engine::Node& root) {
    std::vector<engine::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    for (engine::Button* button : buttons) HookFirst(button->m_OnClick);
    std::vector<engine::Toggle*> toggles;
    root.GetComponentsInChildren(toggles, true);
    for (engine::Toggle* toggle : toggles) HookFirst(toggle->m_OnChange);
}

void SFXManager::PressStarted() {
    if (m_PressPending) return;  // a switch with a button on it is one press
    m_PressPending = true;
    m_EffectsAtPress = m_EffectsAsked;
}

void SFXManager::LateUpdate() {
    if (!m_PressPending) return;
    m_PressPending = false;
    // With the counter at 7 when the press began, a handler that asked for "Tab" has made it 8 and
    // no click follows; if it is still 7, the click plays. The click raises the counter too, which
    // does no harm, as the next press stores a new value.
    if (m_EffectsAsked == m_EffectsAtPress) PlaySound(kButtonSound);
}

void SFXManager::Start() {
    engine::App* app = GetApp();
    if (app == nullptr) return;
    m_BGMAudioAource = app->GetPlatform().audio.get();
    // A list or random source set before Start is kept.
    if (m_AudioSource.empty()) m_AudioSource = ListClips(app->GetResources().Root());
    if (!m_Random) {
        // The generator is held by a shared pointer so that copies of m_Random advance one
        // sequence, and so that the lambda can change it without being mutable.
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        m_Random = [engine](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(*engine);
        };
    }
}

engine::Audio* SFXManager::EffectsChannel() const {
    engine::App* app = GetApp();
    return app != nullptr ? app->GetPlatform().audio.get() : m_BGMAudioAource;
}

bool SFXManager::SwitchOn(bool music) {
    // Before the options window exists both switches are at their default, on.
    if (Main::m_PauseWindow == nullptr) return true;
    return Main::m_PauseWindow->GetOptionOnOffState(music ? OptionTypeIndex::BGM : OptionTypeIndex::SoundFx);
}

std::optional<std::string> SFXManager::FindSoundClip(const std::string& _SFXFileName) const {
    for (const std::string& clip : m_AudioSource) {
        if (!clip.empty() && clip == _SFXFileName) return clip;
    }
    return std::nullopt;
}

void SFXManager::PlaySound(std::string _SFXFileName, bool IgnoreOption, float _fPitch) {
    if (_SFXFileName == kBattleName) {
        const int pick = m_Random ? m_Random(1, kBattleCount) : 1;
        // A pick of 3 gives "Battle03". The zero is part of the text, so the pattern fits single
        // digits only.
        _SFXFileName = engine::Format("Battle0{0}", pick);
    }
    const SoundDataTable* row = Main::m_GameTableManager != nullptr
                                    ? Main::m_GameTableManager->Find_SDT_Table(_SFXFileName)
                                    : nullptr;
    const std::optional<std::string> clip = FindSoundClip(_SFXFileName);

    // A name without a table row counts as an effect, even if its clip is music.
    if (row != nullptr && row->m_isBGM == 1) {
        if (m_BGMAudioAource == nullptr) {
            base::LogDebug("sound: no music channel yet for '", _SFXFileName, "'");
            return;
        }
        m_BGMAudioAource->SetMusicClip(clip.value_or(""));
        m_BGMAudioAource->SetMusicLoop(true);
        m_BGMAudioAource->SetMusicVolume(row->m_fDefaultVolume);
        // Asking for the current track again does not restart it. IgnoreOption overrides both this
        // check and the music switch. Clip, loop and volume are set above in either case, so
        // ActiveBGM can start the track later.
        const bool start = (SwitchOn(true) && _SFXFileName != m_LastPlayBGMFileName) || IgnoreOption;
        if (start && clip) m_BGMAudioAource->PlayMusic();
        if (!clip) base::LogDebug("sound: no clip '", _SFXFileName, "'");
        m_LastPlayBGMFileName = _SFXFileName;
        return;
    }

    // Counted before the switch and the clip are checked, so an effect that stays silent still
    // suppresses the button click.
    ++m_EffectsAsked;
    const float volume = row != nullptr ? kEffectVolumeListed : kEffectVolumeUnlisted;
    if (!IgnoreOption && !SwitchOn(false)) return;
    engine::Audio* audio = EffectsChannel();
    if (!clip || audio == nullptr) {
        base::LogDebug("sound: no clip '", _SFXFileName, "'");
        return;
    }
    audio->PlayEffect(*clip, volume, _fPitch);
}

void SFXManager::ActiveBGM(bool _isActive) {
    if (m_BGMAudioAource == nullptr) return;
    if (_isActive) {
        m_BGMAudioAource->PlayMusic();
    } else {
        m_BGMAudioAource->StopMusic();
        // Forgetting the name lets the next PlaySound of the same track start it again.
        m_LastPlayBGMFileName.clear();
    }
}

}  // namespace stylist
