#pragma once
// Builds the widget tree from layout files (assets/layout/*.json).
//
// A file: {"parent": "UI Root (2D)", "nodes": [node, ...]}. "parent" is a
// path from the scene root (default "UI Root (2D)", made when missing); the
// file's nodes become its children. A node:
//   "name"      text, required
//   "kind"      node (default), label, sprite, texture, button, toggle,
//               slider, progress, input, panel, grid, scroll, scrollbar
//   "id"        number: short for a component {"type": "GUI_ID", "fields": {"m_ID": n}}
//   "rect"      [x, y] or [x, y, w, h]: centre (design units, centre origin,
//               y up) relative to the parent, and the widget size
//   "active"    true/false
//   "components" [{"type": "Class", "fields": {"m_X": value}}]: a text
//               names a node path for pointer fields, else it is the text
//   "children"  [node, ...]
// Keys by kind (paths are relative to the node: "A/B", ".", "..", or "/X"
// from the file's parent):
//   visual widgets and controls: "color" "#RRGGBB"/"#RRGGBBAA", "alpha", "depth"
//   label: "text", "fontSize", "align" (left|center|right), "wrap"
//   sprite: "sprite", "fill"          texture: "path"
//   button: "sprite", "pressedSprite", "disabledSprite", "enabled",
//           "onClick": [{"target": "Class", "op": "Operation"}]
//   toggle: a button plus "value", "group", "checkmark" (path), "onChange"
//   slider: "sprite", "value", "foreground" (sprite path), "thumb" (path), "onChange"
//   progress: "sprite", "value", "foreground"
//   input: "sprite", "label" (label path), "maxLength", "text", "onChange", "onSubmit"
//   panel: "alpha", "depth", "sortingOrder", "clip" [x, y, w, h]
//   grid: "cell" [w, h], "maxPerLine", "arrangement" (horizontal|vertical)
//   scroll: a panel plus "movement" (horizontal|vertical), "scrollbar" (path)
//   scrollbar: "sprite", "value", "size", "vertical", "thumb", "onChange"
// Every key is checked; every error names the file and the node's path. A
// file with errors adds nothing to the tree.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class Node;

class LayoutLoader {
  public:
    static constexpr std::string_view kUiRootName = "UI Root (2D)";

    explicit LayoutLoader(const ComponentRegistry& registry) : m_Registry(registry) {}

    // Each returns the errors found; empty means the file was added.
    std::vector<std::string> LoadFile(const std::string& path, Node& sceneRoot) const;
    std::vector<std::string> LoadText(std::string_view json, std::string_view fileLabel,
                                      Node& sceneRoot) const;
    // Every *.json file of the folder, by name; a file whose parent another
    // file makes waits for that file.
    std::vector<std::string> LoadDirectory(const std::string& directory, Node& sceneRoot) const;

  private:
    const ComponentRegistry& m_Registry;
};

}  // namespace engine
