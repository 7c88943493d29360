// Writes what the page loads as classic scripts, which a page opened from the disk may load where
// it may fetch nothing:
//   zentorra-web-pack tables OUT.js       the controls tables and the wiring, as data
//   zentorra-web-pack embed IN.wasm OUT.js the module, deflated (zlib), in base64
// Each file is written beside its place and renamed onto it, so none is ever left half-written.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <zlib.h>

#include "core/registry.h"
#include "forms/menu_controls.h"
#include "web/json.h"

namespace zentorra::web {
namespace {

using ui::Control;
using ui::Kind;
using ui::WindowDef;

// Gives each control kind the lower-case name written under "kind"; the final return is reached
// only by a value outside the eight listed cases, which is then written as a label.
std::string_view kindName(Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return "label";
    case Kind::TextBox:
        return "textbox";
    case Kind::List:
        return "list";
    case Kind::Option:
        return "option";
    case Kind::Button:
        return "button";
    case Kind::PictureButton:
        return "picturebutton";
    case Kind::Line:
        return "line";
    case Kind::Picture:
        return "picture";
    }
    return "label";
}

// Gives each event the lower-case name written under "event"; a value outside the three listed
// cases falls through and is written as "click".
std::string_view eventName(wiring::Event event)
{
    switch (event) {
    case wiring::Event::Load:
        return "load";
    case wiring::Event::Click:
        return "click";
    case wiring::Event::LostFocus:
        return "lostfocus";
    }
    return "click";
}

// An absent colour becomes the JSON literal null; a present one becomes a three-number array in
// red, green, blue order.
void appendRgb(std::string& out, const std::optional<ui::Rgb>& rgb)
{
    if (!rgb) {
        out += "null";
        return;
    }
    out += "[" + std::to_string(rgb->red) + "," + std::to_string(rgb->green) + "," + std::to_string(rgb->blue) + "]";
}

// Writes a JSON array with a comma before every item but the first, so an empty span gives "[]".
void appendStrings(std::string& out, std::span<const std::string_view> items)
{
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, items[i]);
    }
    out += ']';
}

// Writes one control as a JSON object whose keys always come in this fixed order; numbers go
// through std::to_string and flags become the bare literals true or false.
void appendControl(std::string& out, const Control& c)
{
    out += '{';
    appendJsonKey(out, "name");
    appendJsonString(out, c.name);
    out += ',';
    appendJsonKey(out, "kind");
    appendJsonString(out, kindName(c.kind));
    out += ',';
    appendJsonKey(out, "text");
    appendJsonString(out, c.text);
    out += ",\"at\":[" + std::to_string(c.at.left) + "," + std::to_string(c.at.top) + "," + std::to_string(c.at.width) +
           "," + std::to_string(c.at.height) + "],\"tab\":" + std::to_string(c.tab) + ",";
    appendJsonKey(out, "font");
    out += '{';
    appendJsonKey(out, "family");
    appendJsonString(out, c.font.family);
    out += ",\"points\":" + std::to_string(c.font.points) + ",\"bold\":" + (c.font.bold ? "true" : "false") +
           ",\"italic\":" + (c.font.italic ? "true" : "false") +
           ",\"underline\":" + (c.font.underline ? "true" : "false") + "},\"color\":";
    appendRgb(out, c.color);
    out += ",\"background\":";
    appendRgb(out, c.background);
    out += ",\"entries\":";
    appendStrings(out, c.entries);
    out += ',';
    appendJsonKey(out, "accessibleName");
    appendJsonString(out, c.accessibleName);
    out += ',';
    appendJsonKey(out, "tooltip");
    appendJsonString(out, c.tooltip);
    out += ",\"selected\":" + std::string(c.selected ? "true" : "false") + ",";
    appendJsonKey(out, "parent");
    appendJsonString(out, c.parent);
    out += ",\"lineWidth\":" + std::to_string(c.lineWidth) + ",\"wrap\":" + (c.wrap ? "true" : "false") + "}";
}

// `leftTwips`, `topTwips`: where the desktop program first places the window (ui/program.cpp).
void appendWindow(std::string& out, const WindowDef& def, int leftTwips, int topTwips)
{
    // Writes a "name": {...} member keyed by the window's name, not a whole object, so the caller
    // supplies the separating commas and the enclosing braces.
    appendJsonKey(out, def.name);
    out += '{';
    appendJsonKey(out, "name");
    appendJsonString(out, def.name);
    out += ',';
    appendJsonKey(out, "caption");
    appendJsonString(out, def.caption);
    out += ",\"clientWidth\":" + std::to_string(def.clientWidth) +
           ",\"clientHeight\":" + std::to_string(def.clientHeight) + ",\"left\":" + std::to_string(leftTwips) +
           ",\"top\":" + std::to_string(topTwips) + ",\"background\":";
    appendRgb(out, def.background);
    out += ",\"controls\":[";
    for (std::size_t i = 0; i < def.controls.size(); ++i) {
        if (i > 0)
            out += ',';
        appendControl(out, def.controls[i]);
    }
    out += "]}";
}

// Writes a member keyed by the wiring's window name, holding its handlers as objects and its
// calculations as only the list of their button names.
template <typename Variables> void appendWiring(std::string& out, const wiring::Wiring<Variables>& wiring)
{
    appendJsonKey(out, wiring.data.window);
    out += "{\"handlers\":[";
    bool first = true;
    for (const wiring::Handler<Variables>& handler : wiring.handlers) {
        if (!first)
            out += ',';
        first = false;
        out += '{';
        appendJsonKey(out, "control");
        appendJsonString(out, handler.control);
        out += ',';
        appendJsonKey(out, "event");
        appendJsonString(out, eventName(handler.event));
        out += ",\"returnsToMenu\":" + std::string(handler.returnsToMenu ? "true" : "false") + "}";
    }
    out += "],\"calculations\":";
    // The vector of views is a temporary that lives until the end of this full expression, so the
    // span handed to appendStrings stays valid while it is read.
    appendStrings(out, [&] {
        std::vector<std::string_view> buttons;
        for (const wiring::Calculation& calculation : wiring.data.calculations)
            buttons.push_back(calculation.button);
        return buttons;
    }());
    out += '}';
}

// One pass over the registry fills three buffers, so windows, wiring and menu entries come out in
// the same order and are joined into the final script.
std::string tablesScript()
{
    std::string out =
        "// Generated by zentorra-web-pack from the controls and wiring tables.\nwindow.ZentorraTables = {";
    std::string windows;
    std::string wirings;
    std::string menu;
    // The menu's position is that of ui/menu.cpp.
    appendWindow(windows, ui::banlian::kWindow, 1200, 600);
    // The menu window is already in `windows`, so each visited window takes a leading comma
    // unconditionally; `wirings` and `menu` start empty and need the empty test instead.
    registry::visitWindows([&](const registry::WindowEntry& entry, const auto& wiring) {
        windows += ',';
        appendWindow(windows, entry.def, entry.leftTwips, entry.topTwips);
        if (!wirings.empty())
            wirings += ',';
        appendWiring(wirings, wiring);
        // The menu's buttons and the windows they open, as ui/menu.cpp wires them.
        if (!menu.empty())
            menu += ',';
        appendJsonKey(menu, entry.menuButton);
        appendJsonString(menu, wiring.data.window);
    });
    appendJsonKey(out, "windows");
    out += '{' + windows + "},";
    appendJsonKey(out, "wiring");
    out += '{' + wirings + "},";
    // "exit0", the menu's last button, ends the program.
    appendJsonKey(out, "menu");
    // Closes the "menu" object, the ZentorraTables object and the assignment statement.
    out += '{' + menu + "}};\n";
    return out;
}

// Encodes three bytes at a time as four digits, reading bytes past the end as zero and padding
// with '='. For example, 4 bytes give two groups: the second holds one real byte, so it yields two
// digits and "==", 8 characters in all, matching the reserve of (4+2)/3*4 = 8.
std::string base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const auto at = [&](std::size_t k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
        // Packs the three bytes into 24 bits, which the next four lines cut into four 6-bit
        // indexes, highest first.
        const unsigned group = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

// The module in the zlib format, which the page inflates with its DecompressionStream("deflate"):
// a third of the bytes to load and to decode from base64.
bool deflated(std::string_view bytes, std::string& out)
{
    // compressBound gives the largest size the output can reach; `size` goes in as the buffer's
    // capacity and comes back as the length actually written.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    // Shrinks the buffer from the bound to the compressed length.
    out.resize(size);
    return true;
}

// Writes the text to a ".part" file beside `path`, then renames it onto `path`.
bool writeWhole(const std::string& path, const std::string& text)
{
    const std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        // close() flushes the buffered text, so testing the stream after it also catches errors
        // from that final write; a failed part file is removed.
        if (!file) {
            std::remove(part.c_str());
            return false;
        }
    }
    // If the rename fails, false is returned and the part file is left in place.
    return std::rename(part.c_str(), path.c_str()) == 0;
}

} // namespace
} // namespace zentorra::web

int main(int argc, char** argv)
{
    using namespace zentorra::web;
    // With no arguments the mode is empty and the usage branch is taken.
    const std::string_view mode = argc > 1 ? argv[1] : "";
    std::string text;
    std::string out;
    // Each mode needs its exact argument count; anything else prints the usage.
    if (mode == "tables" && argc == 3) {
        text = tablesScript();
        out = argv[2];
    } else if (mode == "embed" && argc == 4) {
        std::ifstream module(argv[2], std::ios::binary);
        // The extra parentheses keep this from parsing as a function declaration; the iterators
        // read the whole file through its buffer.
        const std::string bytes((std::istreambuf_iterator<char>(module)), std::istreambuf_iterator<char>());
        // The iterators do not set the stream's state bits, so this test mainly catches a file
        // that failed to open, which leaves failbit set without eofbit.
        if (!module.good() && !module.eof()) {
            std::fprintf(stderr, "zentorra-web-pack: cannot read %s\n", argv[2]);
            return 1;
        }
        std::string packed;
        if (!deflated(bytes, packed)) {
            std::fprintf(stderr, "zentorra-web-pack: cannot deflate %s\n", argv[2]);
            return 1;
        }
        // The base64 digits and '=' need no escaping, so they sit directly inside a double-quoted
        // JavaScript string.
        text = "// Generated by zentorra-web-pack: the WebAssembly module, deflated.\nwindow.ZentorraModule = \"" +
               base64(packed) + "\";\n";
        out = argv[3];
    } else {
        std::fprintf(stderr, "usage: zentorra-web-pack tables OUT.js | embed IN.wasm OUT.js\n");
        // Usage errors exit with 2, while read, deflate and write failures exit with 1.
        return 2;
    }
    // Both modes end here, so the tables and the module are each written through the same
    // part-file-and-rename path.
    if (!writeWhole(out, text)) {
        std::fprintf(stderr, "zentorra-web-pack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
