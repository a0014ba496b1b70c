/*
 * Turns a part's JSON text into a PartFile by recursive descent. PartFile::Parse drives one
 * Scanner, whose position only moves forward, and passes it to ReadLayer for each layer and to
 * ReadEffect for the optional effect, which calls ReadLayer again for its particles. The first
 * failure ends the parse: a reason goes into error and Parse returns nothing, so a half-filled
 * part doesn't reach the caller.
 */
#include "tools/contact-sheet/PartFile.h"

#include <cctype>
#include <cstdlib>

namespace stylist::tools {
namespace {

// A reader for the small JSON the generator writes: one "layers" array of objects holding
// strings and integers, and for an effect one "effect" object after it.
class Scanner {
  public:
    // Keeps a reference, not a copy, so the text must outlive the scanner.
    explicit Scanner(const std::string& text) : m_Text(text) {}

    void SkipSpace() {
        while (m_Pos < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Pos]))) ++m_Pos;
    }
    bool Eat(char c) {
        SkipSpace();
        if (m_Pos < m_Text.size() && m_Text[m_Pos] == c) {
            ++m_Pos;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        SkipSpace();
        return m_Pos < m_Text.size() && m_Text[m_Pos] == c;
    }
    // Copies up to the closing quote. A failure can leave the position inside the string, so
    // callers must give up rather than try another reading.
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        out.clear();
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '"') {
            if (m_Text[m_Pos] == '\\') return false;  // names never need escapes
            out += m_Text[m_Pos++];
        }
        return Eat('"');
    }
    bool Int(int& out) {
        SkipSpace();
        const char* begin = m_Text.c_str() + m_Pos;
        char* end = nullptr;
        const long v = std::strtol(begin, &end, 10);
        // On overflow strtol returns a limit of long, which lies outside this range, so huge
        // numbers fail too. For 1.5 it reads 1 and leaves ".5", which fails later where the caller
        // wants ',' or '}'.
        if (end == begin || v < -100000 || v > 100000) return false;
        m_Pos += static_cast<size_t>(end - begin);
        out = static_cast<int>(v);
        return true;
    }
    bool Number(double& out) {
        SkipSpace();
        const char* begin = m_Text.c_str() + m_Pos;
        char* end = nullptr;
        out = std::strtod(begin, &end);
        if (end == begin) return false;
        m_Pos += static_cast<size_t>(end - begin);
        return true;
    }
    bool AtEnd() {
        SkipSpace();
        return m_Pos == m_Text.size();
    }

  private:
    const std::string& m_Text;
    size_t m_Pos = 0;
};

// A particle is a layer with a "phase" too.
bool ReadLayer(Scanner& s, PartLayer& layer, std::string& error, bool particle = false) {
    // The comma expression stores the reason, then yields false as the result.
    if (!s.Eat('{')) return error = "expected a layer object", false;
    // One bit per required key, and all six give 1 + 2 + 4 + 8 + 16 + 32 = 63. A repeated key sets
    // the same bit again, so its last value stands.
    int seen = 0;
    // The body runs before the comma test, so an empty object or a trailing comma fails for want
    // of a key.
    do {
        std::string key;
        if (!s.String(key) || !s.Eat(':')) return error = "expected a key", false;
        bool ok = true;
        if (key == "image") {
            ok = s.String(layer.image);
            seen |= 1;
        } else if (key == "x") {
            ok = s.Int(layer.x), seen |= 2;
        } else if (key == "y") {
            ok = s.Int(layer.y), seen |= 4;
        } else if (key == "width") {
            ok = s.Int(layer.width), seen |= 8;
        } else if (key == "height") {
            ok = s.Int(layer.height), seen |= 16;
        } else if (key == "order") {
            ok = s.Int(layer.order), seen |= 32;
        } else if (particle && key == "phase") {
            // Range-checked and then dropped, as PartLayer has no field for it. It sets no bit, so
            // a particle may leave it out.
            double phase = 0.0;
            ok = s.Number(phase) && phase >= 0.0 && phase <= 1.0;
        } else {
            return error = "unknown key " + key, false;
        }
        if (!ok) return error = "bad value for " + key, false;
    } while (s.Eat(','));
    if (!s.Eat('}')) return error = "expected '}'", false;
    if (seen != 63) return error = "layer lacks a key", false;
    // The image must be a bare file name: "../a.svg" fails on the slash, and "a..svg" fails on the
    // double dot.
    if (layer.image.empty() || layer.image.find('/') != std::string::npos ||
        layer.image.find("..") != std::string::npos)
        return error = "bad image name", false;
    return true;
}

bool ReadEffect(Scanner& s, PartEffect& effect, std::string& error) {
    if (!s.Eat('{')) return error = "expected the effect object", false;
    bool particles = false;
    do {
        std::string key;
        if (!s.String(key) || !s.Eat(':')) return error = "expected a key in the effect", false;
        double number = 0.0;
        bool ok = true;
        if (key == "name") {
            ok = s.String(effect.name);
        } else if (key == "motion") {
            ok = s.String(effect.motion);
        } else if (key == "period" || key == "travel") {
            // Either number must be zero or more, but neither is kept in the PartEffect.
            ok = s.Number(number) && number >= 0.0;
        } else if (key == "particles") {
            // Records that the key was present, so an empty particle array still passes the final
            // check.
            particles = true;
            ok = s.Eat('[');
            if (ok && !s.Peek(']')) {
                do {
                    PartLayer particle;
                    // Returns directly to keep ReadLayer's own reason, which the general message
                    // below would overwrite.
                    if (!ReadLayer(s, particle, error, true)) return false;
                    effect.particles.push_back(particle);
                } while (s.Eat(','));
            }
            ok = ok && s.Eat(']');
        } else {
            return error = "unknown effect key " + key, false;
        }
        if (!ok) return error = "bad value for effect " + key, false;
    } while (s.Eat(','));
    if (!s.Eat('}')) return error = "expected '}' after the effect", false;
    if (effect.name.empty() || effect.motion.empty() || !particles)
        return error = "the effect lacks its name, motion or particles", false;
    return true;
}

}  // namespace

std::optional<PartFile> PartFile::Parse(const std::string& text, std::string& error) {
    Scanner s(text);
    PartFile part;
    std::string key;
    if (!s.Eat('{') || !s.String(key) || key != "layers" || !s.Eat(':') || !s.Eat('[')) {
        error = "expected {\"layers\": [";
        return std::nullopt;
    }
    // Peek leaves the bracket in place, so an empty list skips the loop and the Eat below still
    // finds it.
    if (!s.Peek(']')) {
        do {
            PartLayer layer;
            if (!ReadLayer(s, layer, error)) return std::nullopt;
            part.layers.push_back(layer);
        } while (s.Eat(','));
    }
    if (!s.Eat(']')) {
        error = "expected the end of the layers";
        return std::nullopt;
    }
    if (s.Eat(',')) {
        PartEffect effect;
        if (!s.String(key) || key != "effect" || !s.Eat(':')) {
            error = "expected \"effect\" after the layers";
            return std::nullopt;
        }
        if (!ReadEffect(s, effect, error)) return std::nullopt;
        part.effect = std::move(effect);
    }
    // AtEnd allows trailing white space but refuses any other text after the closing brace.
    if (!s.Eat('}') || !s.AtEnd()) {
        error = "expected the end of the part";
        return std::nullopt;
    }
    return part;
}

}  // namespace stylist::tools
