// The widget kinds of a layout node: what each kind accepts and builds, and
// the second pass that resolves paths once the file's whole tree exists. A
// new kind is one builder here and one entry in the table of FindKind.

#include <algorithm>
#include <array>
#include <vector>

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
using KindContext = LayoutBuilder::KindContext;

// The size comes from 'rect', which BuildKind reads before the builder runs. Widgets are
// remembered in m_Widgets so that BuildKind can give them colour and depth afterwards; one added
// directly through node.AddComponent would miss both.
template <class T>
T& KindContext::Add() {
    T& component = node.AddComponent<T>();
    if constexpr (std::is_base_of_v<Widget, T>) {
        component.m_Size = m_Size;
        m_Widgets.push_back(&component);
    }
    return component;
}

bool KindContext::Number(std::string_view key, double& out) {
    return m_Builder.Number(m_Object, key, out, m_Path);
}

bool KindContext::Integer(std::string_view key, int& out) {
    return m_Builder.Integer(m_Object, key, out, m_Path);
}

bool KindContext::Flag(std::string_view key, bool& out) {
    return m_Builder.Flag(m_Object, key, out, m_Path);
}

bool KindContext::Text(std::string_view key, std::string& out) {
    return m_Builder.Text(m_Object, key, out, m_Path);
}

bool KindContext::Numbers(std::string_view key, std::vector<double>& out, std::size_t minCount,
                          std::size_t maxCount) {
    return m_Builder.Numbers(m_Object, key, out, minCount, maxCount, m_Path);
}

void KindContext::Error(const std::string& message) {
    m_Builder.Error(m_Path, message);
}

// The path is read now, but apply runs only in Resolve, long after the builder has returned. It
// may capture a component by reference, but no local of the builder.
void KindContext::Link(std::string_view key, std::function<bool(Node&)> apply) {
    m_Builder.Link(node, m_Path, m_Object, key, std::move(apply));
}

void KindContext::Bindings(std::string_view key, EventBindings& target) {
    element list;
    if (!m_Object.at_key(key).get(list)) m_Builder.BuildBindings(list, target, m_Path, key);
}

namespace {

// The array sizes are written out: a key added without raising the size does not compile, and a
// size raised without a key leaves an empty entry that Allows would match.
constexpr std::array<std::string_view, 7> kCommonKeys = {"name",   "kind",       "id",      "rect",
                                                         "active", "components", "children"};
constexpr std::array<std::string_view, 3> kVisualKeys = {"color", "alpha", "depth"};
constexpr std::array<std::string_view, 4> kPanelKeys = {"alpha", "depth", "sortingOrder", "clip"};

// A plain node takes the common keys only.
void BuildNothing(KindContext&) {}

// The reads write straight into the label's fields, so an absent or refused key keeps the default,
// such as font size 24 or centred text.
void BuildLabel(KindContext& kind) {
    Label& label = kind.Add<Label>();
    kind.Text("text", label.m_Text);
    kind.Integer("fontSize", label.m_FontSize);
    kind.Flag("wrap", label.m_Wrap);
    std::string align;
    if (kind.Text("align", align)) {
        if (align == "left") {
            label.m_Alignment = TextAlign::Left;
        } else if (align == "center") {
            label.m_Alignment = TextAlign::Center;
        } else if (align == "right") {
            label.m_Alignment = TextAlign::Right;
        } else {
            kind.Error("key 'align' wants left, center or right");
        }
    }
}

void BuildSprite(KindContext& kind) {
    // The sprite kind is its background, with or without a 'sprite' key.
    if (kind.sprite == nullptr) kind.sprite = &kind.Add<Sprite>();
    double fill = 1.0;
    if (kind.Number("fill", fill)) kind.sprite->SetFillAmount(static_cast<float>(fill));
}

void BuildTexture(KindContext& kind) {
    Texture& texture = kind.Add<Texture>();
    kind.Text("path", texture.m_Path);
}

// Shared by button and toggle. The normal sprite is the name BuildKind read from the 'sprite' key,
// the same one the background shows.
void AddButton(KindContext& kind) {
    Button& button = kind.Add<Button>();
    button.m_NormalSprite = kind.spriteName;
    kind.Text("pressedSprite", button.m_PressedSprite);
    kind.Text("disabledSprite", button.m_DisabledSprite);
    kind.Flag("enabled", button.m_IsEnabled);
    kind.Bindings("onClick", button.m_OnClick);
}

void BuildButton(KindContext& kind) {
    AddButton(kind);
}

void BuildToggle(KindContext& kind) {
    // The toggle comes before its button: a click flips it first.
    Toggle& toggle = kind.Add<Toggle>();
    kind.Flag("value", toggle.m_Value);
    kind.Integer("group", toggle.m_Group);
    // Any node will do as a checkmark, so the link fails only if its path does not resolve.
    kind.Link("checkmark", [&toggle](Node& target) {
        toggle.m_Checkmark = &target;
        return true;
    });
    kind.Bindings("onChange", toggle.m_OnChange);
    AddButton(kind);
}

// Sliders and progress bars: a value and the sprite that shows it.
template <class Bar>
Bar& AddValueBar(KindContext& kind) {
    double value = 0.0;
    bool hasValue = kind.Number("value", value);
    Bar& bar = kind.Add<Bar>();
    // Written only when the key was given, so the bar otherwise keeps its own starting value
    // rather than the 0.0 above.
    if (hasValue) bar.m_Value = static_cast<float>(value);
    kind.Link("foreground", [&bar](Node& target) {
        bar.m_Foreground = target.GetComponent<Sprite>();
        // False makes Resolve report that the target lacks the widget, here a Sprite.
        return bar.m_Foreground != nullptr;
    });
    return bar;
}

void BuildSlider(KindContext& kind) {
    Slider& slider = AddValueBar<Slider>(kind);
    kind.Link("thumb", [&slider](Node& target) {
        slider.m_Thumb = &target;
        return true;
    });
    kind.Bindings("onChange", slider.m_OnChange);
}

void BuildProgress(KindContext& kind) {
    AddValueBar<ProgressBar>(kind);
}

void BuildInput(KindContext& kind) {
    TextInput& input = kind.Add<TextInput>();
    kind.Integer("maxLength", input.m_MaxLength);
    std::string text;
    // The length limit is already set when SetText runs, but the 'label' link below is not applied
    // until Resolve.
    if (kind.Text("text", text)) input.SetText(text);
    kind.Link("label", [&input](Node& target) {
        input.m_Label = target.GetComponent<Label>();
        return input.m_Label != nullptr;
    });
    kind.Bindings("onChange", input.m_OnChange);
    kind.Bindings("onSubmit", input.m_OnSubmit);
}

// A panel reads alpha and depth itself, which is why BuildKind returns early for panel kinds.
Panel& AddPanel(KindContext& kind) {
    Panel& panel = kind.Add<Panel>();
    double alpha = 1.0;
    if (kind.Number("alpha", alpha)) panel.SetAlpha(static_cast<float>(alpha));
    kind.Integer("depth", panel.m_Depth);
    kind.Integer("sortingOrder", panel.m_SortingOrder);
    std::vector<double> clip;
    // Giving 'clip' is what turns clipping on. The last two numbers are the size: [0, 0, 300, 200]
    // clips to 300 by 200.
    if (kind.Numbers("clip", clip, 4, 4)) {
        panel.m_Clipping = true;
        panel.m_ClipRect = Rect{{static_cast<float>(clip[0]), static_cast<float>(clip[1])},
                                {static_cast<float>(clip[2]), static_cast<float>(clip[3])}};
    }
    return panel;
}

void BuildPanel(KindContext& kind) {
    AddPanel(kind);
}

void BuildScroll(KindContext& kind) {
    Panel& panel = AddPanel(kind);
    ScrollView& view = kind.Add<ScrollView>();
    std::string movement;
    if (kind.Text("movement", movement)) {
        // Giving 'vertical' writes nothing: the view keeps the movement it was constructed with.
        if (movement == "horizontal") {
            view.m_Movement = ScrollMovement::Horizontal;
        } else if (movement != "vertical") {
            kind.Error("key 'movement' wants horizontal or vertical");
        }
    }
    // Without a size in 'rect' the view takes the clip area's: rect [10, 20] with clip [0, 0, 300,
    // 200] gives a view of 300 by 200. AddPanel must therefore have read 'clip' first.
    if (view.m_Size == Vec2{} && panel.m_Clipping) view.m_Size = panel.m_ClipRect.size;
    kind.Link("scrollbar", [&view](Node& target) {
        ScrollBar* bar = target.GetComponent<ScrollBar>();
        if (bar == nullptr) return false;
        (view.m_Movement == ScrollMovement::Vertical ? view.m_VerticalBar : view.m_HorizontalBar) = bar;
        // View and bar point at each other, and the movement decides which of the view's two bar
        // slots is filled. A target without a ScrollBar changes neither.
        bar->m_ScrollView = &view;
        return true;
    });
}

void BuildGrid(KindContext& kind) {
    Grid& grid = kind.Add<Grid>();
    std::vector<double> cell;
    if (kind.Numbers("cell", cell, 2, 2)) {
        grid.m_CellWidth = static_cast<float>(cell[0]);
        grid.m_CellHeight = static_cast<float>(cell[1]);
    }
    kind.Integer("maxPerLine", grid.m_MaxPerLine);
    std::string arrangement;
    if (kind.Text("arrangement", arrangement)) {
        // As with the scroll view's movement, 'horizontal' is accepted but leaves the grid's
        // initial arrangement alone.
        if (arrangement == "vertical") {
            grid.m_Arrangement = GridArrangement::Vertical;
        } else if (arrangement != "horizontal") {
            kind.Error("key 'arrangement' wants horizontal or vertical");
        }
    }
}

void BuildScrollBar(KindContext& kind) {
    ScrollBar& bar = kind.Add<ScrollBar>();
    double value = 0.0;
    if (kind.Number("value", value)) bar.m_Value = static_cast<float>(value);
    double barSize = 1.0;
    if (kind.Number("size", barSize)) bar.m_BarSize = static_cast<float>(barSize);
    kind.Flag("vertical", bar.m_Vertical);
    kind.Link("thumb", [&bar](Node& target) {
        bar.m_Thumb = &target;
        return true;
    });
    kind.Bindings("onChange", bar.m_OnChange);
}

}  // namespace

// The table is built on first use and not changed afterwards, so the returned pointer stays valid.
// The keys of an entry must match what its builder reads: a key left out is reported as unknown
// even though the builder would read it. Null makes BuildNode drop the node.
const LayoutBuilder::Kind* LayoutBuilder::FindKind(std::string_view name) {
    // name, visual, panel, the keys it takes, its builder
    static const std::vector<Kind> kinds = {
        {"node", false, false, {}, &BuildNothing},
        {"label", true, false, {"text", "fontSize", "align", "wrap"}, &BuildLabel},
        {"sprite", true, false, {"sprite", "fill"}, &BuildSprite},
        {"texture", true, false, {"path"}, &BuildTexture},
        {"button",
         true,
         false,
         {"sprite", "pressedSprite", "disabledSprite", "enabled", "onClick"},
         &BuildButton},
        {"toggle",
         true,
         false,
         {"sprite", "pressedSprite", "disabledSprite", "enabled", "onClick", "value", "group", "checkmark",
          "onChange"},
         &BuildToggle},
        {"slider", true, false, {"sprite", "value", "foreground", "thumb", "onChange"}, &BuildSlider},
        {"progress", true, false, {"sprite", "value", "foreground"}, &BuildProgress},
        {"input", true, false, {"sprite", "label", "maxLength", "text", "onChange", "onSubmit"}, &BuildInput},
        {"panel", false, true, {}, &BuildPanel},
        {"grid", false, false, {"cell", "maxPerLine", "arrangement"}, &BuildGrid},
        {"scroll", false, true, {"movement", "scrollbar"}, &BuildScroll},
        {"scrollbar",
         true,
         false,
         {"sprite", "value", "size", "vertical", "thumb", "onChange"},
         &BuildScrollBar},
    };
    for (const Kind& kind : kinds) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

// Four lists are consulted, two of them only if the kind's flag is set. 'clip' on a label fails:
// it is neither common nor a label key, and label has panel set to false.
bool LayoutBuilder::Kind::Allows(std::string_view key) const {
    auto in = [&](const auto& list) { return std::find(list.begin(), list.end(), key) != list.end(); };
    return in(kCommonKeys) || in(keys) || (visual && in(kVisualKeys)) || (panel && in(kPanelKeys));
}

// Works in a fixed order: position and size, background sprite, the kind's builder, then the
// shared look. The size must be in the context before the first Add, and the look has to wait
// until all widgets are in m_Widgets.
void LayoutBuilder::BuildKind(object object, const Kind& kind, Node& node, const std::string& path) {
    KindContext context(*this, object, node, path);
    std::vector<double> rect;
    if (Numbers(object, "rect", rect, 2, 4, path)) {
        // Numbers checks only the range 2 to 4, so three numbers get through and are refused here.
        // [10, 20, 30] is reported and cut to the position 10, 20.
        if (rect.size() == 3) {
            Error(path, "key 'rect' wants [x, y] or [x, y, w, h]");
            rect.resize(2);
        }
        node.localPosition = {static_cast<float>(rect[0]), static_cast<float>(rect[1])};
    }
    if (rect.size() == 4) context.m_Size = {static_cast<float>(rect[2]), static_cast<float>(rect[3])};

    // The background sprite of a control comes before the control.
    if (Text(object, "sprite", context.spriteName, path)) {
        // Made through Add, so the background gets the node's size and later the same colour,
        // alpha and depth as the control.
        context.sprite = &context.Add<Sprite>();
        context.sprite->m_SpriteName = context.spriteName;
    }
    kind.build(context);

    // Colour, alpha and depth of the node's widgets (panels took theirs).
    if (kind.panel) return;
    std::string colorText;
    Color color;
    bool hasColor = false;
    if (Text(object, "color", colorText, path)) {
        // The length test rejects a lone "#". ParseHexColor gets the digits without the mark:
        // "#FF8000" is passed as "FF8000".
        hasColor = colorText.size() > 1 && colorText[0] == '#' && ParseHexColor(colorText.substr(1), color);
        if (!hasColor) Error(path, "key 'color' wants \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    double alpha = 1.0;
    bool hasAlpha = Number(object, "alpha", alpha, path);
    int depth = 0;
    bool hasDepth = Integer(object, "depth", depth, path);
    for (Widget* widget : context.m_Widgets) {
        if (hasColor) widget->m_Color = color;
        // Comes after the colour, so an 'alpha' key overrides the alpha in "#RRGGBBAA":
        // "#FF000080" with alpha 1 ends up with alpha 1.
        if (hasAlpha) widget->m_Color.a = static_cast<float>(alpha);
        if (hasDepth) widget->m_Depth = depth;
    }
}

// Walks the path part by part; empty parts and "." stay in place, so "A//B" equals "A/B" and an
// empty path gives from itself. From /Window/List, "../Bar" goes up to Window and then to its
// child Bar. Among siblings of one name the first wins. A step that finds nothing makes current
// null, which ends the loop and is the result.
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
            // The holder is outside the scene, so going up from it continues above the real
            // parent. With no parent there is nothing above, and the path fails.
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
        // At the top level a path may also name a node that already exists under the real parent.
        // The file's own nodes are tried first and win on equal names.
        if (next == nullptr && current == &m_Holder && m_Parent != nullptr) next = m_Parent->Find(part);
        current = next;
    }
    return current;
}

void LayoutBuilder::Resolve() {
    // The binder keeps a reference to the resolver, so it needs a named object that outlives the
    // loop; a lambda passed directly would become a temporary that is gone before Bind runs.
    PathResolver resolve = [this](Node& from, std::string_view path) { return ResolvePath(from, path); };
    for (PendingFields& pending : m_Fields) {
        const std::string& nodePath = pending.nodePath;
        LayoutFieldBinder binder(*pending.node, pending.values, resolve,
                                 [&](std::string message) { Error(nodePath, message); });
        binder.Bind(*pending.component);
    }
    // A failed link is reported and the rest still run, so one pass shows every bad path.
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

// Takes the first child until the holder is empty, so the nodes move in file order. Call it after
// Resolve, because ResolvePath looks for the file's top nodes in the holder.
void LayoutBuilder::MoveInto(Node& parent) {
    while (m_Holder.ChildCount() > 0) parent.AdoptChild(m_Holder.DetachChild(*m_Holder.Child(0)));
}

}  // namespace engine
