#pragma once
// Pitch change by resampling: played at the device's rate, a copy with
// 1/pitch as many frames sounds `pitch` times higher (and shorter).

#include <cstdint>
#include <vector>

namespace engine {

// `samples` are interleaved 16-bit frames of `channels` channels. Linear
// interpolation between neighbouring frames; pitch is clamped to 0.1 .. 4.
std::vector<std::int16_t> ResamplePitch(const std::vector<std::int16_t>& samples, int channels, float pitch);

}  // namespace engine
