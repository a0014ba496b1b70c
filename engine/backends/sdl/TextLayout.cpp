#include "engine/backends/sdl/TextLayout.h"

namespace engine {
namespace {

// One unbreakable piece: a word, a space, one wide character or a line break.
struct Piece {
    std::string text;
    Color color;
    bool space = false;
    bool newline = false;
};

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte stands alone
}

char32_t Decode(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    switch (s.size()) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Hangul, CJK and full-width forms: a line may break before and after each.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) pieces.push_back({word, run.color});
            word.clear();
        };
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t length =
                std::min(CodePointLength(static_cast<unsigned char>(run.text[i])), run.text.size() - i);
            const std::string_view cp(run.text.data() + i, length);
            i += length;
            if (cp == "\n") {
                flush();
                pieces.push_back({"", run.color, false, true});
            } else if (cp == "\r") {
                continue;
            } else if (cp == " " || cp == "\t") {
                flush();
                pieces.push_back({" ", run.color, true, false});
            } else if (IsWide(Decode(cp))) {
                flush();
                pieces.push_back({std::string(cp), run.color});
            } else {
                word += cp;
            }
        }
        flush();
    }
    return pieces;
}

class Builder {
  public:
    Builder(int wrapWidth, const MeasureText& measure) : m_Wrap(wrapWidth), m_Measure(measure) {}

    void Add(const Piece& piece) {
        if (piece.newline) {
            EndLine();
            return;
        }
        const int width = m_Measure(piece.text);
        if (m_Wrap > 0 && m_Line.width > 0 && m_Line.width + width > m_Wrap) {
            EndLine();
            if (piece.space) return;  // a wrapped line starts with its next word
        }
        if (m_Wrap > 0 && width > m_Wrap && !piece.space) {
            Cut(piece);
            return;
        }
        Append(piece.text, piece.color, width);
    }

    std::vector<TextLine> Finish() {
        EndLine();
        return std::move(m_Lines);
    }

  private:
    // A word wider than the line, cut between characters.
    void Cut(const Piece& piece) {
        std::string part;
        for (std::size_t i = 0; i < piece.text.size();) {
            const std::size_t length =
                std::min(CodePointLength(static_cast<unsigned char>(piece.text[i])), piece.text.size() - i);
            const std::string next = part + piece.text.substr(i, length);
            if (!part.empty() && m_Line.width + m_Measure(next) > m_Wrap) {
                Append(part, piece.color, m_Measure(part));
                EndLine();
                part = piece.text.substr(i, length);
            } else {
                part = next;
            }
            i += length;
        }
        if (!part.empty()) Append(part, piece.color, m_Measure(part));
    }

    void Append(const std::string& text, Color color, int width) {
        if (!m_Line.segments.empty() && m_Line.segments.back().color == color) {
            TextSegment& last = m_Line.segments.back();
            last.text += text;
            last.width = m_Measure(last.text);
            m_Line.width = last.x + last.width;
            return;
        }
        m_Line.segments.push_back({text, color, m_Line.width, width});
        m_Line.width += width;
    }

    void EndLine() {
        if (m_Wrap > 0) {
            // Spaces at the end of a wrapped line take no room.
            while (!m_Line.segments.empty()) {
                TextSegment& last = m_Line.segments.back();
                while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
                if (!last.text.empty()) {
                    last.width = m_Measure(last.text);
                    break;
                }
                m_Line.segments.pop_back();
            }
            m_Line.width =
                m_Line.segments.empty() ? 0 : m_Line.segments.back().x + m_Line.segments.back().width;
        }
        m_Lines.push_back(std::move(m_Line));
        m_Line = {};
    }

    int m_Wrap;
    const MeasureText& m_Measure;
    TextLine m_Line;
    std::vector<TextLine> m_Lines;
};

}  // namespace

std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int wrapWidth,
                                 const MeasureText& measure) {
    Builder builder(wrapWidth, measure);
    for (const Piece& piece : Split(runs)) builder.Add(piece);
    return builder.Finish();
}

}  // namespace engine
