#pragma once

// The calculation sheet: what one run of a calculation read, did and gave, in the engineer's
// notation and with every number as the window shows it. A calculation reports to a
// SheetRecorder while it runs, when its Fields offer one; the renderers lay the recorded Sheet out
// as HTML or PDF. A step's numbers are written as the fields show numbers (sheetNumber), or as the
// texts the window shows.

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/bars.h"
#include "core/checked.h"
#include "core/fields.h"
#include "core/wiring.h"

namespace zentorra {

// The design basis every sheet names.
inline constexpr std::string_view kDesignBasis = "水工混凝土结构设计规范 SL/T 191-96";

// The titles of the sheets, one per calculation button.
inline constexpr std::string_view kSlabSheetTitle = "单向板配筋计算书";
inline constexpr std::string_view kBeamCaseOneSheetTitle = "矩形梁配筋计算书（工况一）";
inline constexpr std::string_view kBeamCaseTwoSheetTitle = "矩形梁配筋计算书（工况二）";
inline constexpr std::string_view kFlangeWidthSheetTitle = "T形梁翼缘计算宽度";
inline constexpr std::string_view kTBeamSheetTitle = "T形梁配筋计算书";
inline constexpr std::string_view kShearSheetTitle = "斜截面受剪配筋计算书";

// An input as the calculation read it, or a result as the window shows it.
struct SheetQuantity {
    std::string control; // the control it was read from or written to; empty for none
    std::string name;    // the label the engineer knows it by: "板的厚度"
    std::string symbol;  // "h"
    std::string value;   // "120"
    std::string unit;    // "mm"; empty for a coefficient or a text
};

// One entry of the calculation, in the order it ran.
struct SheetStep {
    enum class Kind {
        Formula, // symbol = formula = substituted = value unit
        Branch,  // the test that chose a path, as a sentence: "αs = 0.4624 ≥ 0.399，按双筋截面设计"
        Message, // a message box the calculation showed: "按构造配筋"
    };
    Kind kind = Kind::Formula;
    std::string symbol;      // "h0"
    std::string formula;     // in the engineer's notation: "h − a"; a Branch or Message holds its text here
    std::string substituted; // the formula with the numbers it used: "120 − 20"
    std::string value;       // the result exactly as the window shows it, or as it was kept: "100"
    std::string unit;        // "mm"
    std::string note;        // how the value was rounded or where it went: "截取三位小数"
};

enum class SectionShape {
    Rectangle,
    TBeam,     // a flange centred over the web
    InvertedL, // a flange to one side of the web
};

// The section the sketch draws, mm. A cover is measured from the face to the centre of the bars,
// as the effective depth h0 = h − a takes it.
struct SheetSection {
    SectionShape shape = SectionShape::Rectangle;
    double width = 0.0;             // b: web width (a slab: the 1000 mm strip)
    double height = 0.0;            // h
    double flangeWidth = 0.0;       // bf, T and inverted L only
    double flangeThickness = 0.0;   // hf; a rectangle with hf > 0 shows the flange depth dashed
    double bottomCover = 0.0;       // a: to the tension steel
    std::optional<double> topCover; // a′: to the compression steel, when the design has any
    std::string widthLabel;         // the width's symbol on the drawing: "b", or "1000" for a slab strip
};

// Who calculated, checked and approved the sheet, as the sign-off block names them.
struct SheetSigners {
    std::string calculatedBy; // 计算
    std::string checkedBy;    // 校核
    std::string approvedBy;   // 审核
};

// One design check as the sheet shows it.
struct SheetCheck {
    std::string name;     // the batch's id: "alpha-limit"
    std::string words;    // what is checked: "截面抵抗矩系数不超过限值（不超筋）"
    std::string quantity; // with its definition and value: "αs = M×10⁶ / (fc·1000·h0²) = 0.49"
    std::string relation; // as the two sides stand: "≤", ">"
    std::string limit;    // "αsb = 0.399", "ρmin = 0.2 %"
    bool holds = true;
    std::string branch; // the path a check that chooses took: "按双筋截面设计"; empty for one that compares
    std::string advice; // what to change, for a check that fails
};

enum class Verdict {
    None,    // nothing was calculated
    Ok,      // every check holds
    Fails,   // a check failed
    Faulted, // the calculation stopped
};

struct Sheet {
    std::string title;       // "单向板配筋计算书"
    std::string calculation; // short name for files: "slab"
    std::string program;     // program name and version: "Zentorra 0.1"
    std::string dateTime;    // local time the run began: "2024-05-01 14:03"
    int row = 0;             // the table row of a batch sheet, counted from 1; 0 for a window's
    std::string member;      // 构件: the member the sheet designs; may be empty
    std::string project;     // 工程名称; may be empty
    SheetSigners signers;    // names for the sign-off block; each may be empty
    std::vector<SheetQuantity> inputs;
    std::vector<SheetStep> steps;
    std::vector<SheetQuantity> results;
    std::optional<SheetSection> section;
    std::optional<MemberBars> bars; // the bars placed for the results, once the calculation completed
    std::string fault;              // the message the window gave when the calculation stopped; empty when it completed
    std::vector<SheetCheck> checks; // the calculation's checks, then those of its bars
    bool judged = false;            // the calculation reached its checks
    std::string notChecked;         // one sentence: what these checks leave to the engineer
};

Verdict verdictOf(const Sheet& sheet);
// "满足", "不满足", "计算中止"; empty for None.
std::string_view verdictWords(Verdict verdict);
// "αs = M×10⁶ / (fc·1000·h0²) = 0.49 > αsb = 0.399".
std::string checkText(const SheetCheck& check);
// The last column of a check's row: the path a choosing check took, else 满足 or 不满足.
std::string checkResultWords(const SheetCheck& check);
// The first check that failed, or nullptr.
const SheetCheck* firstFailure(const Sheet& sheet);
// The verdict in one line: "满足", "不满足：<first failed check>", "计算中止：<fault>"; empty for None.
std::string verdictLine(const Sheet& sheet);
// The conclusion as one paragraph: "满足", "不满足：<words>，<advice>；…", "计算中止：<fault>".
std::string conclusionText(const Sheet& sheet);

// What a window's check strip says once an input changed after its last calculation, the hint
// it gives, and the columns of the full check table a click on it opens. Every front end shows
// these words.
inline constexpr std::string_view kInputsChangedWarning = "输入已改动，结果为上次计算";
inline constexpr std::string_view kCheckStripHint = "单击查看全部验算";
inline constexpr std::array<std::string_view, 5> kCheckTableColumns{"验算项目", "计算值", "", "限值", "结果"};

// Gives every input and result recorded by control its label, symbol and unit from the window's
// wiring; a pick's entry follows the list's label ("砼标号 C20").
void nameQuantities(Sheet& sheet, const wiring::WindowData& window);

// The message a window gives for a fault, naming the blamed control by its label.
std::string faultMessage(const CalcFault& fault, const ui::WindowDef& window);

// The program and its version as a sheet names them: "Zentorra 0.1".
std::string sheetProgram();

// A number in a step as the fields show numbers (RealText).
std::string sheetNumber(double value);

// A step as one line of text: "h0 = h − a = 120 − 20 = 100 mm（note）"; the sentence of a branch or
// a message as it is. Both renderers write steps with it.
std::string stepText(const SheetStep& step);

// What a calculation writes its sheet into. Every call appends; a calculation reports its inputs
// when it reads them and its steps as they run. From a calculation's fault on, what it records is
// dropped, as its writes to fields are, so a fault leaves the steps up to it.
class SheetRecorder {
public:
    // A fresh sheet for the next run, stamped with the program and the time; the row, the
    // identification (project, member) and the signers are kept.
    void begin(std::string_view title, std::string_view calculation);

    void input(std::string_view name, std::string_view symbol, std::string_view value, std::string_view unit);
    // An input read from a control, or a result written to one: the window's wiring names it.
    void input(std::string_view control, std::string_view value);
    void input(std::string_view control, double value); // as sheetNumber shows it
    void result(std::string_view control, std::string_view value);
    // A strength or area a list pick set: the list, the entry it shows, and the value used.
    void picked(std::string_view list, std::string_view entry, std::string_view symbol, double value,
                std::string_view unit);
    void step(std::string_view symbol, std::string_view formula, std::string_view substituted, std::string_view value,
              std::string_view unit, std::string_view note = {});
    void branch(std::string_view sentence);
    void message(std::string_view text);
    void result(std::string_view name, std::string_view symbol, std::string_view value, std::string_view unit);
    void section(const SheetSection& section);
    // A dimension of the section drawn so far, read after it; nothing when none is drawn. Unlike
    // the steps, it is kept after the run's fault, so that a stopped sheet draws the section its
    // inputs describe.
    void sketch(double SheetSection::*dimension, double mm);
    void sketch(std::optional<double> SheetSection::*dimension, double mm);
    void fault(std::string_view message);
    // The outcomes of the design checks of this run, with what they leave unchecked.
    void recordChecks(std::span<const checks::Outcome> outcomes);

    // Steps a list pick computes for the next run (the shear's Vcb): what is recorded from here to
    // the next begin() opens that run's sheet, replacing what an earlier pick recorded.
    void beginCarried();

    // Whether the sheet holds a run: begin() was called since construction or clear().
    bool hasSheet() const { return started_; }
    // How many runs have begun: a handler that began none has no fault to record.
    int runs() const { return runs_; }
    const Sheet& sheet() const { return sheet_; }
    Sheet& sheet() { return sheet_; }
    void clear();

private:
    Sheet& target();

    Sheet sheet_;
    Sheet carried_;
    bool carrying_ = false;
    bool started_ = false;
    int runs_ = 0;
};

// A number or a text as a step shows it: a number as sheetNumber writes it, a text as the window
// shows it. It holds a view of the text, so it lives no longer than the call it is passed to.
class SheetValue {
public:
    SheetValue(double number) : number_(number) {}                                    // NOLINT: any number reads as one
    SheetValue(Checked number) : number_(number.value()) {}                           // NOLINT
    SheetValue(const char* shown) : SheetValue(std::string_view(shown)) {}            // NOLINT: a text as shown
    SheetValue(std::string_view shown) : shown_(shown.data()), size_(shown.size()) {} // NOLINT
    SheetValue(const std::string& shown) : SheetValue(std::string_view(shown)) {}     // NOLINT

    std::string text() const;

private:
    // Two words, a number or where the text lies: a step's list is built on every run, a sheet
    // recorded or not, so it is kept small.
    static constexpr std::size_t kNumber = static_cast<std::size_t>(-1);
    union {
        double number_;
        const char* shown_;
    };
    std::size_t size_ = kNumber; // of the text; kNumber for a number
};

// A symbol of a step's formula and the value the step set in its place; `suffix` follows the
// value, as the degree sign follows an angle: {"α", angle, "°"} writes "sin α" as "sin 30°".
struct StepSlot {
    // Literals, one word each: a step's list is built on every run, and their lengths are needed
    // only when a sheet records it.
    const char* symbol;
    SheetValue value;
    const char* suffix = "";
};

// A formula pattern with its symbols' values set in: every symbol that names a slot becomes its
// value, "·" becomes "×", and a number written against a symbol ("2αs", "12hf") gets its "×". A
// symbol no slot names (sin, min) stays as it is.
std::string substitutedFormula(std::string_view pattern, std::span<const StepSlot> symbolValues);

// A strength or area a list pick set, as a sheet lists it among the inputs.
struct SheetPick {
    // Any number a window keeps, the 16-bit strengths too.
    template <typename Number>
    requires std::is_arithmetic_v<Number> SheetPick(std::string_view list, std::string_view symbol, Number value,
                                                    std::string_view unit = "N/mm²")
        : list(list), symbol(symbol), value(static_cast<double>(value)), unit(unit)
    {
    }

    std::string_view list;   // the list control: "C1"
    std::string_view symbol; // "fc"
    double value;
    std::string_view unit;
};

// A SheetSection as a calculation sketches it, without the string a run that records no sheet
// would build for nothing.
struct SectionOutline {
    SectionShape shape = SectionShape::Rectangle;
    double width = 0.0;          // mm
    double height = 0.0;         // mm
    double bottomCover = 0.0;    // mm
    std::string_view widthLabel; // as SheetSection::widthLabel
};

// What a calculation writes its sheet through. Every call does nothing when its fields record no
// sheet, and a step's numbers are written out only when they do, so a calculation records each
// step once, beside the arithmetic, with no test of its own.
class SheetSteps {
public:
    explicit SheetSteps(const Fields& fields) : recorder_(fields.recorder()) {}

    // symbol = formula = the formula with its symbols' values set in = value unit（note）.
    void step(std::string_view symbol, std::string_view formula, std::initializer_list<StepSlot> symbolValues,
              SheetValue value, std::string_view unit, std::string_view note = {}) const
    {
        if (recorder_)
            record(symbol, formula, formula, symbolValues, value, unit, note);
    }
    // A step whose symbol is its own formula ("hf / h0"): only `pattern` with its values set in
    // follows the symbol.
    void worked(std::string_view symbol, std::string_view pattern, std::initializer_list<StepSlot> symbolValues,
                SheetValue value, std::string_view unit) const
    {
        if (recorder_)
            record(symbol, {}, pattern, symbolValues, value, unit, {});
    }
    // A branch's sentence with each "{}" replaced by the next value: "αs = {} < 0.399，按单筋截面设计".
    void branch(std::string_view pattern, std::initializer_list<SheetValue> values = {}) const
    {
        if (recorder_)
            recordBranch(pattern, values);
    }
    void message(std::string_view text) const
    {
        if (recorder_)
            recorder_->message(text);
    }
    // An input the calculation read other than through readInput.
    void input(std::string_view control, SheetValue value) const
    {
        if (recorder_)
            recordInput(control, value);
    }
    // The section the sketch draws, then a dimension of it read later in the calculation.
    void sketch(const SectionOutline& outline) const
    {
        if (recorder_)
            recordSection(outline);
    }
    void sketch(double SheetSection::*dimension, double mm) const
    {
        if (recorder_)
            recorder_->sketch(dimension, mm);
    }
    void sketch(std::optional<double> SheetSection::*dimension, double mm) const
    {
        if (recorder_)
            recorder_->sketch(dimension, mm);
    }

    explicit operator bool() const { return recorder_ != nullptr; }

private:
    friend SheetSteps beginSheet(const Fields&, std::string_view, std::string_view, std::initializer_list<SheetPick>);
    friend SheetSteps carrySheet(const Fields&, std::initializer_list<SheetPick>);
    void record(std::string_view symbol, std::string_view formula, std::string_view pattern,
                std::span<const StepSlot> symbolValues, const SheetValue& value, std::string_view unit,
                std::string_view note) const;
    void recordBranch(std::string_view pattern, std::initializer_list<SheetValue> values) const;
    void recordInput(std::string_view control, const SheetValue& value) const;
    void recordSection(const SectionOutline& outline) const;
    void pick(std::initializer_list<SheetPick> picks, const Fields& fields) const;
    void begin(std::string_view title, std::string_view calculation, std::initializer_list<SheetPick> picks,
               const Fields& fields) const;
    void beginCarried(std::initializer_list<SheetPick> picks, const Fields& fields) const;

    SheetRecorder* recorder_;
};

// Begins the sheet of a calculation's run, titled, with the strengths and areas its lists picked.
// Inline, so that a run recording no sheet makes no call.
inline SheetSteps beginSheet(const Fields& fields, std::string_view title, std::string_view calculation,
                             std::initializer_list<SheetPick> picks = {})
{
    const SheetSteps sheet(fields);
    if (sheet)
        sheet.begin(title, calculation, picks, fields);
    return sheet;
}
// Opens the steps a list pick computes for the next run, with the picks they use (SheetRecorder::beginCarried).
inline SheetSteps carrySheet(const Fields& fields, std::initializer_list<SheetPick> picks)
{
    const SheetSteps sheet(fields);
    if (sheet)
        sheet.beginCarried(picks, fields);
    return sheet;
}

// Reads a control with `read` (strictValue, leadingValue, ...) and, when a sheet is being
// recorded, records the value used as an input; a control read again is recorded once.
template <typename Read> Checked readInput(const Fields& fields, Read read, std::string_view control)
{
    const Checked value = read(fields, control);
    if (SheetRecorder* sheet = fields.recorder())
        sheet->input(control, value.value());
    return value;
}

// Reports the checks a calculation judged: to its fields and, when one is recorded, to its sheet.
void reportChecks(Fields& fields, std::span<const checks::Outcome> outcomes);
// Keeps the bars placed for a completed calculation on its sheet and adds their checks after the
// calculation's own, so that they count in its verdict.
void recordBars(Sheet& sheet, const MemberBars& bars);
// A result the running calculation has shown, as its checks read it: never a fault, NaN where the
// text holds no number.
double shownForChecks(const Fields& fields, std::string_view control);

// Writes a result into its control and, when a sheet is being recorded, records it as shown.
inline void showResult(Fields& fields, std::string_view control, std::string_view text)
{
    fields.setText(control, text);
    if (SheetRecorder* sheet = fields.recorder())
        sheet->result(control, text);
}
inline void showResult(Fields& fields, std::string_view control, const char* text)
{
    showResult(fields, control, std::string_view(text));
}
// The same for a text made for it (RealText(x)), which the control takes over when no sheet
// records it.
inline void showResult(Fields& fields, std::string_view control, std::string&& text)
{
    if (fields.recorder())
        showResult(fields, control, std::string_view(text));
    else
        fields.takeText(control, std::move(text));
}

} // namespace zentorra
