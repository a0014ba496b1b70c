#pragma once
// The two option switches, by their index in PauseWindow::m_OptionState.

namespace stylist {

enum class OptionTypeIndex : int {
    BGM = 0,      // background music
    SoundFx = 1,  // sound effects
};

inline constexpr int kOptionCount = 2;

}  // namespace stylist
