/*
 * Breaks coloured runs into lines in two stages. Split turns the runs into pieces, and Builder
 * places them one after another on an open line, closing it at a line break or when the next piece
 * would pass the wrap width. Widths come from the caller's measure function. Finish closes the
 * last line, so even empty input gives one line.
 */
#include "engine/backends/sdl/TextLayout.h"

#include "base/Utf8.h"

namespace engine {
namespace {

// One unbreakable piece: a word, a space, one wide character or a line break.
struct Piece {
    std::string text;
    Color color;
    bool space = false;
    bool newline = false;
};

// Hangul letters and syllables (compatibility jamo included): Korean breaks
// between words, at spaces, like Latin text.
bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

// CJK ideographs, kana and full-width forms: a line may break before and after each.
bool IsWide(char32_t c) {
    // The compatibility jamo 0x3130 to 0x318F lie inside the first range here, so Hangul has to be
    // ruled out first.
    return !IsHangul(c) &&
           ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF));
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
            // A malformed byte stands alone.
            const base::Utf8Char decoded = base::DecodeUtf8At(run.text, i);
            const std::string_view cp(run.text.data() + i, decoded.length);
            i += decoded.length;
            if (cp == "\n") {
                flush();
                pieces.push_back({"", run.color, false, true});
            } else if (cp == "\r") {
                // A carriage return is dropped without ending the word, so CR LF gives a single
                // break.
                continue;
            } else if (cp == " " || cp == "\t") {
                flush();
                pieces.push_back({" ", run.color, true, false});
            } else if (IsWide(decoded.codePoint)) {
                flush();
                pieces.push_back({std::string(cp), run.color});
            } else {
                word += cp;
            }
        }
        // A word ends with its run, so a colour change inside a word leaves a place where the line
        // may break.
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
        // With a wrap of 100 and a line at 80, a piece 30 wide closes the line and goes to the
        // next. The test for a width above 0 keeps a piece too wide for an empty line from leaving
        // a blank one before it.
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
            const std::size_t length = base::DecodeUtf8At(piece.text, i).length;
            const std::string next = part + piece.text.substr(i, length);
            // Testing part for emptiness puts at least one character on each line, however narrow
            // the wrap. With a wrap of 30 and characters 10 wide, "abcdefg" gives "abc", "def" and
            // "g", which stays open for the next piece.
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
            // Measured as a whole, because joined text need not be as wide as the sum of its
            // parts, for example with kerning.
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
                // A segment of nothing but spaces goes entirely, and the loop then trims the one
                // before it.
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
