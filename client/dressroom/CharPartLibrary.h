#pragma once
// The item parts the character display is made of, read once per name from
// assets/parts/<name>.json: layers, each a trimmed picture with its place on
// the shared 640 x 960 canvas and a drawing order, and for an effect item the
// particles of its effect. A missing or malformed
// part is remembered as missing (one log line), so a try-on never re-reads it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/dressroom/EffectParticle.h"
#include "engine/core/Types.h"

namespace engine {
class Resources;
}

namespace stylist {

class CharPartLibrary {
  public:
    static constexpr float kCanvasWidth = 640.0f;
    static constexpr float kCanvasHeight = 960.0f;

    struct Layer {
        std::string imagePath;  // relative to the resource root
        engine::Vec2 center;    // centre origin, y up, like the design space
        engine::Vec2 size;
        int order = 0;
    };
    struct Particle : Layer {
        float phase = 0.0f;  // where in its cycle it starts, 0 to 1
    };
    // An effect played on the heroine while the part is worn: particles that
    // move by one motion, each through a cycle of `period` seconds.
    struct Effect {
        std::string name;  // the effect's name in its pack
        EffectParticle::Motion motion = EffectParticle::Motion::Twinkle;
        float period = 2.0f;
        float travel = 0.0f;  // canvas units a rising or falling particle covers
        std::vector<Particle> particles;
    };
    struct Part {
        std::vector<Layer> layers;
        std::optional<Effect> effect;
    };

    // The part named `name` under `resources`, or null.
    static const Part* Find(const engine::Resources& resources, std::string_view name);
    // Reads a part description; false (and `error`) when it is not one.
    // Layer pictures are named relative to the part file's folder.
    static bool Parse(std::string_view json, std::string_view folder, Part& out, std::string& error);
    // Forgets every part read (tests that change the files).
    static void Clear();
};

}  // namespace stylist
