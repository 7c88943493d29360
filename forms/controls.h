#pragma once

// A window is data: its caption, its client size and a table of controls. This header carries no
// toolkit type, so the batch command opens the same windows in memory from the same tables.

#include <optional>
#include <span>
#include <string_view>

namespace zentorra::ui {

enum class Kind {
    Label,
    TextBox,
    List,          // drop-down list with an editable text part
    Option,        // option (radio) button; the options of one window form one group
    Button,        // command button
    PictureButton, // command button with a decorative face
    Line,          // a line from (left, top) to (right, bottom)
    Picture,       // a decorative picture box; controls named with its name as parent sit inside it
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct Font {
    std::string_view family; // empty: the window's default font
    double points = 0;       // 0: the window's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Positions and sizes are in twips: 1/1440 inch, so 15 twips make one pixel at 96 dots per inch.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;  // for a line: the x of its end
    int height = 0; // for a line: the y of its end
};

struct Control {
    std::string_view name; // the control's name; also its object name in the window
    Kind kind = Kind::Label;
    std::string_view text; // caption or opening text
    Twips at;
    int tab = -1; // place in the keyboard focus order; −1 takes no focus
    Font font;
    std::optional<Rgb> color;                  // text colour
    std::optional<Rgb> background;             // face colour
    std::span<const std::string_view> entries; // list entries, in index order
    std::string_view accessibleName;           // the label an input or result is known by ("板的厚度")
    std::string_view tooltip;
    bool selected = false;   // an option button selected at opening
    std::string_view parent; // the picture a control sits in; empty: the window
    int lineWidth = 1;       // pixels, lines only
    bool wrap = false;       // a caption longer than its place runs over lines inside it
};

struct WindowDef {
    std::string_view name; // "ban", "lian", "tt", "xzm", "banlian"
    std::string_view caption;
    int clientWidth = 0;  // twips
    int clientHeight = 0; // twips
    std::span<const Control> controls;
    std::optional<Rgb> background; // client-area colour behind the controls
};

// The control of that name, or nullptr.
constexpr const Control* findControl(const WindowDef& window, std::string_view name)
{
    for (const Control& control : window.controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

} // namespace zentorra::ui
