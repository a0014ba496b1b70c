/*
 * Plays an effect's clip once through the platform's audio, provided that its own mute flag and
 * the player's sound-effect option both allow it.
 */
#include "client/dressroom/EffectSound.h"

#include "client/app/Main.h"
#include "client/options/PauseWindow.h"
#include "engine/core/App.h"

namespace stylist {

void EffectSound::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_Clip", m_Clip);
    binder.Value("volume", volume);
    binder.Value("mute", mute);
}

bool EffectSound::Play() {
    if (mute || m_Clip.empty()) return false;
    if (Main::m_PauseWindow != nullptr && !Main::m_PauseWindow->GetOptionOnOffState(OptionTypeIndex::SoundFx))
        return false;
    // A component that has no app of its own falls back to the global one.
    engine::App* app = GetApp() != nullptr ? GetApp() : Main::m_App;
    if (app == nullptr || !app->GetPlatform().audio) return false;
    app->GetPlatform().audio->PlayEffect(m_Clip, volume, 1.0f);
    return true;
}

}  // namespace stylist
