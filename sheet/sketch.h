#pragma once

// The section sketch as drawing primitives on paper, in millimetres with y pointing down: the
// outline to scale, the bars, and the dimensions with their texts placed so that they stay apart
// for any proportions. Both renderers draw these primitives and nothing else, so the HTML and the
// PDF sketch are the same drawing.

#include <optional>
#include <string>
#include <vector>

#include "core/sheet.h"

namespace zentorra::sheet {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct SketchLine {
    Point from;
    Point to;
    bool thin = true;    // dimension and extension lines; false: an edge of the section
    bool dashed = false; // the flange depth of a section whose flange width is not known
};

struct SketchText {
    Point centre; // the middle of the text's box
    std::string text;
    bool vertical = false; // turned a quarter left, reading upwards
};

struct SketchBar {
    Point centre;
    double radius = 0.0;
};

struct Sketch {
    double width = 0.0;            // mm
    double height = 0.0;           // mm
    double textHeight = 2.8;       // mm: the size of every text (about 8 pt)
    double scaleDenominator = 0.0; // the outline is drawn at 1:n (n here), texts and parts too small aside
    std::vector<Point> outline;    // the section's edge, a closed polygon
    std::vector<SketchLine> lines;
    std::vector<SketchBar> bars;
    std::vector<SketchText> texts;
};

// The drawing of a section, or nothing when its width or height is not a positive number. With
// the bars placed it draws exactly those, to scale and labelled ("4Φ22"), and the stirrup; without
// them, a row of bars at each cover that only shows where the steel is. `mostWidth` bounds the
// drawing of the section itself, mm, beside the room its dimensions and labels take.
std::optional<Sketch> layoutSketch(const SheetSection& section, const std::optional<MemberBars>& placed = std::nullopt,
                                   double mostWidth = 110.0);

// The smallest drafting scale 1:n with n at least `least` (n = 1, 1.5, 2, 2.5, 3, 4, 5, 6 times a
// power of ten); `least` itself beyond the series.
double draftingScale(double least);

// The width a text takes at the sketch's text height, mm: an estimate good enough to keep texts apart.
double textWidth(const std::string& utf8, double textHeight);

} // namespace zentorra::sheet
