// The kind-specific part of building a layout node, and the second pass
// that resolves paths once the file's whole tree exists.

#include <vector>

#include "base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorMarkup.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"

namespace engine {

using simdjson::dom::element;
using simdjson::dom::object;

void LayoutBuilder::BuildKind(object object, std::string_view kind, Node& node, const std::string& path) {
    std::vector<double> rect;
    if (Numbers(object, "rect", rect, 2, 4, path)) {
        if (rect.size() == 3) {
            Error(path, "key 'rect' wants [x, y] or [x, y, w, h]");
            rect.resize(2);
        }
        node.localPosition = {static_cast<float>(rect[0]), static_cast<float>(rect[1])};
    }
    Vec2 size = rect.size() == 4 ? Vec2{static_cast<float>(rect[2]), static_cast<float>(rect[3])} : Vec2{};

    std::vector<Widget*> widgets;  // every widget this node gets, for size and depth
    auto add = [&]<class T>(T* tag) -> T& {
        (void)tag;
        T& component = node.AddComponent<T>();
        if constexpr (std::is_base_of_v<Widget, T>) {
            component.m_Size = size;
            widgets.push_back(&component);
        }
        return component;
    };
    auto links = [&](std::string_view key, auto apply) { Link(node, path, object, key, apply); };
    auto bindings = [&](std::string_view key, EventBindings& target) {
        element list;
        if (!object.at_key(key).get(list)) BuildBindings(list, target, path, key);
    };

    // The background sprite of a control.
    Sprite* sprite = nullptr;
    std::string spriteName;
    bool hasSprite = Text(object, "sprite", spriteName, path);
    if (kind == "sprite" || hasSprite) {
        sprite = &add(static_cast<Sprite*>(nullptr));
        sprite->m_SpriteName = spriteName;
    }

    if (kind == "label") {
        Label& label = add(static_cast<Label*>(nullptr));
        Text(object, "text", label.m_Text, path);
        Integer(object, "fontSize", label.m_FontSize, path);
        Flag(object, "wrap", label.m_Wrap, path);
        std::string align;
        if (Text(object, "align", align, path)) {
            if (align == "left") {
                label.m_Alignment = TextAlign::Left;
            } else if (align == "center") {
                label.m_Alignment = TextAlign::Center;
            } else if (align == "right") {
                label.m_Alignment = TextAlign::Right;
            } else {
                Error(path, "key 'align' wants left, center or right");
            }
        }
    } else if (kind == "sprite") {
        double fill = 1.0;
        if (Number(object, "fill", fill, path)) sprite->SetFillAmount(static_cast<float>(fill));
    } else if (kind == "texture") {
        Texture& texture = add(static_cast<Texture*>(nullptr));
        Text(object, "path", texture.m_Path, path);
    } else if (kind == "button" || kind == "toggle") {
        if (kind == "toggle") {
            Toggle& toggle = add(static_cast<Toggle*>(nullptr));
            Flag(object, "value", toggle.m_Value, path);
            Integer(object, "group", toggle.m_Group, path);
            links("checkmark", [&toggle](Node& target) {
                toggle.m_Checkmark = &target;
                return true;
            });
            bindings("onChange", toggle.m_OnChange);
        }
        Button& button = add(static_cast<Button*>(nullptr));
        button.m_NormalSprite = spriteName;
        Text(object, "pressedSprite", button.m_PressedSprite, path);
        Text(object, "disabledSprite", button.m_DisabledSprite, path);
        Flag(object, "enabled", button.m_IsEnabled, path);
        bindings("onClick", button.m_OnClick);
    } else if (kind == "slider" || kind == "progress") {
        double value = 0.0;
        bool hasValue = Number(object, "value", value, path);
        auto foreground = [&](auto& widget) {
            links("foreground", [&widget](Node& target) {
                widget.m_Foreground = target.GetComponent<Sprite>();
                return widget.m_Foreground != nullptr;
            });
        };
        if (kind == "slider") {
            Slider& slider = add(static_cast<Slider*>(nullptr));
            if (hasValue) slider.m_Value = static_cast<float>(value);
            foreground(slider);
            links("thumb", [&slider](Node& target) {
                slider.m_Thumb = &target;
                return true;
            });
            bindings("onChange", slider.m_OnChange);
        } else {
            ProgressBar& bar = add(static_cast<ProgressBar*>(nullptr));
            if (hasValue) bar.m_Value = static_cast<float>(value);
            foreground(bar);
        }
    } else if (kind == "input") {
        TextInput& input = add(static_cast<TextInput*>(nullptr));
        Integer(object, "maxLength", input.m_MaxLength, path);
        std::string text;
        if (Text(object, "text", text, path)) input.SetText(text);
        links("label", [&input](Node& target) {
            input.m_Label = target.GetComponent<Label>();
            return input.m_Label != nullptr;
        });
        bindings("onChange", input.m_OnChange);
        bindings("onSubmit", input.m_OnSubmit);
    } else if (kind == "panel" || kind == "scroll") {
        Panel& panel = node.AddComponent<Panel>();
        double alpha = 1.0;
        if (Number(object, "alpha", alpha, path)) panel.SetAlpha(static_cast<float>(alpha));
        Integer(object, "depth", panel.m_Depth, path);
        Integer(object, "sortingOrder", panel.m_SortingOrder, path);
        std::vector<double> clip;
        if (Numbers(object, "clip", clip, 4, 4, path)) {
            panel.m_Clipping = true;
            panel.m_ClipRect = Rect{{static_cast<float>(clip[0]), static_cast<float>(clip[1])},
                                    {static_cast<float>(clip[2]), static_cast<float>(clip[3])}};
        }
        if (kind == "scroll") {
            ScrollView& view = add(static_cast<ScrollView*>(nullptr));
            std::string movement;
            if (Text(object, "movement", movement, path)) {
                if (movement == "horizontal") {
                    view.m_Movement = ScrollMovement::Horizontal;
                } else if (movement != "vertical") {
                    Error(path, "key 'movement' wants horizontal or vertical");
                }
            }
            if (view.m_Size == Vec2{} && panel.m_Clipping) view.m_Size = panel.m_ClipRect.size;
            links("scrollbar", [&view](Node& target) {
                ScrollBar* bar = target.GetComponent<ScrollBar>();
                if (bar == nullptr) return false;
                (view.m_Movement == ScrollMovement::Vertical ? view.m_VerticalBar : view.m_HorizontalBar) =
                    bar;
                bar->m_ScrollView = &view;
                return true;
            });
        }
    } else if (kind == "grid") {
        Grid& grid = node.AddComponent<Grid>();
        std::vector<double> cell;
        if (Numbers(object, "cell", cell, 2, 2, path)) {
            grid.m_CellWidth = static_cast<float>(cell[0]);
            grid.m_CellHeight = static_cast<float>(cell[1]);
        }
        Integer(object, "maxPerLine", grid.m_MaxPerLine, path);
        std::string arrangement;
        if (Text(object, "arrangement", arrangement, path)) {
            if (arrangement == "vertical") {
                grid.m_Arrangement = GridArrangement::Vertical;
            } else if (arrangement != "horizontal") {
                Error(path, "key 'arrangement' wants horizontal or vertical");
            }
        }
    } else if (kind == "scrollbar") {
        ScrollBar& bar = add(static_cast<ScrollBar*>(nullptr));
        double value = 0.0;
        if (Number(object, "value", value, path)) bar.m_Value = static_cast<float>(value);
        double barSize = 1.0;
        if (Number(object, "size", barSize, path)) bar.m_BarSize = static_cast<float>(barSize);
        Flag(object, "vertical", bar.m_Vertical, path);
        links("thumb", [&bar](Node& target) {
            bar.m_Thumb = &target;
            return true;
        });
        bindings("onChange", bar.m_OnChange);
    }

    // Colour, alpha and depth of the node's widgets (panels took theirs above).
    if (kind != "panel" && kind != "scroll") {
        std::string colorText;
        Color color;
        bool hasColor = false;
        if (Text(object, "color", colorText, path)) {
            hasColor =
                colorText.size() > 1 && colorText[0] == '#' && ParseHexColor(colorText.substr(1), color);
            if (!hasColor) Error(path, "key 'color' wants \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        double alpha = 1.0;
        bool hasAlpha = Number(object, "alpha", alpha, path);
        int depth = 0;
        bool hasDepth = Integer(object, "depth", depth, path);
        for (Widget* widget : widgets) {
            if (hasColor) widget->m_Color = color;
            if (hasAlpha) widget->m_Color.a = static_cast<float>(alpha);
            if (hasDepth) widget->m_Depth = depth;
        }
    }
}

Node* LayoutBuilder::ResolvePath(Node& from, std::string_view path) {
    // The holder stands in for the file's parent until the tree moves there.
    Node* current = &from;
    if (!path.empty() && path.front() == '/') {
        current = &m_Holder;
        path.remove_prefix(1);
    }
    while (current != nullptr && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current == &m_Holder ? (m_Parent != nullptr ? m_Parent->Parent() : nullptr)
                                           : current->Parent();
            continue;
        }
        Node* next = nullptr;
        for (const auto& child : current->Children()) {
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr && current == &m_Holder && m_Parent != nullptr) next = m_Parent->Find(part);
        current = next;
    }
    return current;
}

void LayoutBuilder::Resolve() {
    PathResolver resolve = [this](Node& from, std::string_view path) { return ResolvePath(from, path); };
    for (PendingFields& pending : m_Fields) {
        const std::string& nodePath = pending.nodePath;
        LayoutFieldBinder binder(*pending.node, pending.values, resolve,
                                 [&](std::string message) { Error(nodePath, message); });
        binder.Bind(*pending.component);
    }
    for (PendingLink& link : m_Links) {
        Node* target = ResolvePath(*link.node, link.path);
        if (target == nullptr) {
            Error(link.nodePath, "key '" + link.key + "': path '" + link.path + "' does not resolve");
        } else if (!link.apply(*target)) {
            Error(link.nodePath,
                  "key '" + link.key + "': node '" + link.path + "' lacks the widget it needs");
        }
    }
}

void LayoutBuilder::MoveInto(Node& parent) {
    while (m_Holder.ChildCount() > 0) parent.AdoptChild(m_Holder.DetachChild(*m_Holder.Child(0)));
}

}  // namespace engine
