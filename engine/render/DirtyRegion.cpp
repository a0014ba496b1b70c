/*
 * Collects changed pixel boxes into a short list that never overlaps. Add first absorbs every
 * stored box the new one meets, then, past the limit, joins the cheapest pair and adds the result
 * again. Right and bottom edges are exclusive, so boxes that merely touch stay apart.
 */
#include "engine/render/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace engine {

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    // An empty box must not stretch the result towards its own position.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

PixelBox Overlap(const PixelBox& a, const PixelBox& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool Meet(const PixelBox& a, const PixelBox& b) {
    return !Overlap(a, b).Empty();
}

void DirtyRegion::Add(PixelBox box) {
    if (box.Empty()) return;
    // A merged box may now meet others: fold until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_Boxes.begin(); it != m_Boxes.end(); ++it) {
            if (Meet(*it, box)) {
                box = Union(*it, box);
                m_Boxes.erase(it);
                merged = true;
                // The erase invalidated the iterator, and the grown box has to be tested against
                // the whole list again.
                break;
            }
        }
    }
    m_Boxes.push_back(box);
    while (m_Boxes.size() > m_MaxBoxes) {
        std::size_t bestA = 0, bestB = 1;
        std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
        for (std::size_t a = 0; a < m_Boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < m_Boxes.size(); ++b) {
                // Growth is the extra area a merge would redraw: 10 x 10 boxes at x 0 and x 20
                // join into 30 x 10, so 300 - 100 - 100 = 100.
                const std::int64_t growth =
                    Union(m_Boxes[a], m_Boxes[b]).Area() - m_Boxes[a].Area() - m_Boxes[b].Area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const PixelBox merged = Union(m_Boxes[bestA], m_Boxes[bestB]);
        // bestB is the higher index, so erasing it first leaves bestA valid.
        m_Boxes.erase(m_Boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
        m_Boxes.erase(m_Boxes.begin() + static_cast<std::ptrdiff_t>(bestA));
        // The joined box may now meet others. The recursion ends because each round removes two
        // boxes and adds one.
        Add(merged);
    }
}

std::int64_t DirtyRegion::Area() const {
    std::int64_t area = 0;
    // A plain sum counts no pixel twice, since stored boxes don't overlap.
    for (const PixelBox& box : m_Boxes) area += box.Area();
    return area;
}

}  // namespace engine
