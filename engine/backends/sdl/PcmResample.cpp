/*
 * Walks the input in steps of `pitch` frames and blends the two frames around each position,
 * channel by channel so that the interleaving survives.
 */
#include "engine/backends/sdl/PcmResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::int16_t> ResamplePitch(const std::vector<std::int16_t>& samples, int channels, float pitch) {
    // Less than one whole frame is returned unchanged, which also keeps `frames - 1` below from
    // wrapping.
    if (channels <= 0 || samples.size() < static_cast<std::size_t>(channels)) return samples;
    if (!(pitch > 0.0f)) pitch = 1.0f;  // also NaN
    pitch = std::clamp(pitch, 0.1f, 4.0f);
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(frames / pitch)));
    std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * pitch;
        // With 100 frames at pitch 0.5, output frame 199 reads position 99.5; left and right both
        // stop at 99, so the last frame repeats.
        const auto left = std::min(static_cast<std::size_t>(position), frames - 1);
        const std::size_t right = std::min(left + 1, frames - 1);
        const double t = position - static_cast<double>(left);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[left * channels + c];
            const double b = samples[right * channels + c];
            out[i * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace engine
