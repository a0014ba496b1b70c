/*
 * Compares two draw lists by pairing commands that share a node and a place among that node's
 * commands. Entries flattens each list, dropping the clip markers but remembering the clip each
 * command sits under. CompareDrawLists then looks up every new command among the old ones and
 * sorts the differences into gone and added. Both input lists must stay alive and unchanged
 * meanwhile, because entries point into them.
 */
#include "engine/render/DrawDiff.h"

#include <unordered_map>

namespace engine {
namespace {

// A node can issue several commands, so the pointer alone would be ambiguous; occurrence counts
// from 0 within one list.
struct Key {
    const Node* node;
    int occurrence;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        return std::hash<const void*>()(key.node) * 31u + static_cast<std::size_t>(key.occurrence);
    }
};

bool SameRect(const Rect& a, const Rect& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.size.x == b.size.x &&
           a.size.y == b.size.y;
}

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Each drawing command with its key and the clip it is drawn under (null: none).
struct Entry {
    Key key;
    std::size_t index;
    const DrawCommand* clip;
};

std::vector<Entry> Entries(const std::vector<DrawCommand>& commands) {
    std::vector<Entry> entries;
    entries.reserve(commands.size());
    std::unordered_map<const Node*, int> seen;
    const DrawCommand* clip = nullptr;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (command.kind == DrawKind::ClipPush) {
            clip = &command;
        } else if (command.kind == DrawKind::ClipPop) {
            // Clips do not nest here: a pop returns to no clip at all, not to an earlier one.
            clip = nullptr;
        } else {
            entries.push_back({{command.node, seen[command.node]++}, i, clip});
        }
    }
    return entries;
}

bool SameClip(const DrawCommand* a, const DrawCommand* b) {
    // Two unclipped commands match; a clipped and an unclipped one differ even with equal
    // rectangles.
    if (a == nullptr || b == nullptr) return a == b;
    return SameRect(a->rect, b->rect);
}

}  // namespace

bool SameDrawing(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind || !SameRect(a.rect, b.rect) || !SameColor(a.color, b.color)) return false;
    if (a.kind == DrawKind::Text) {
        // Text content is compared through the label's id and revision, not its runs, so a text
        // change has to show in the revision.
        return a.labelId == b.labelId && a.revision == b.revision && a.fontSize == b.fontSize &&
               a.align == b.align && a.wrapWidth == b.wrapWidth && a.scale == b.scale;
    }
    return a.sprite == b.sprite && a.image == b.image && a.imagePath == b.imagePath && a.fill == b.fill;
}

DrawDiff CompareDrawLists(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after) {
    DrawDiff diff;
    const std::vector<Entry> old = Entries(before);
    const std::vector<Entry> now = Entries(after);
    std::unordered_map<Key, std::size_t, KeyHash> oldAt;  // key -> position in `old`
    oldAt.reserve(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) oldAt.emplace(old[i].key, i);

    std::vector<bool> matched(old.size(), false);
    std::size_t lastMatched = 0;
    bool anyMatched = false;
    for (const Entry& entry : now) {
        const auto found = oldAt.find(entry.key);
        if (found == oldAt.end()) {
            diff.added.push_back(entry.index);
            continue;
        }
        const std::size_t at = found->second;
        matched[at] = true;
        // Commands drawn in both frames keep their order, or what overlaps changes.
        if (anyMatched && at < lastMatched) diff.reordered = true;
        lastMatched = at;
        anyMatched = true;
        const Entry& was = old[at];
        if (!SameDrawing(before[was.index], after[entry.index]) || !SameClip(was.clip, entry.clip)) {
            // A changed command goes into both lists: its old area must be cleared and its new one
            // painted.
            diff.gone.push_back(was.index);
            diff.added.push_back(entry.index);
        }
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        // Old commands that no new one claimed have vanished. They follow the changed ones, so
        // gone is not sorted by index.
        if (!matched[i]) diff.gone.push_back(old[i].index);
    }
    return diff;
}

}  // namespace engine
