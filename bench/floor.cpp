// The floor of a batch row: for each calculation, the least work that still gives the answer of
// zentorra-batch byte for byte on the bench tables. Split the line at its commas, read the numbers
// with from_chars, map the grade names, compute in plain doubles, write the results with to_chars
// at 15 digits and write the row. A result the calculation reads back is read from the text just
// written. Faults are a sticky code instead of exceptions: the first failing step is kept, later
// arithmetic runs on with infinities and NaNs that nothing reads, and every write of a result
// checks the code first, so the row stops where the calculation stops.
//
// Only what the bench tables hold is handled: plain cells without quotes or blanks, LF line
// ends, grade names as the lists spell them without padding, numbers that from_chars reads the way
// the calculations' readers do ("12a", "x", "" and "1e999" for the faulty ones). It is a yardstick
// for bench/, not a second implementation: `floor_ratio.sh` checks that both answers agree.
//
//   batch_floor CALC [FILE]    the answer to standard output, as zentorra-batch CALC FILE writes it

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/bars.h"
#include "core/shear.h"
#include "forms/beam_controls.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"

namespace {

// The order of the faults is the index into kFaultNames, so a new fault must be added to both at
// the same place; kNone at index 0 writes an empty fault cell. kBadInput is set straight into the
// fault field by the calculations, never through set(), and runFloor leaves every result cell of
// such a row empty.
enum Fault { kNone, kTypeMismatch, kOverflow, kDivisionByZero, kInvalidOperation, kInvalidArgument, kBadInput };
// Indexed by a Fault value when runFloor writes the fault column; the names are in the enum's
// order.
constexpr std::string_view kFaultNames[] = {
    "", "type-mismatch", "overflow", "division-by-zero", "invalid-operation", "invalid-argument", "bad-input"};

// One row's output texts and its first fault.
class Row {
public:
    // opening_ is declared before out_, so it is already filled when out_ is sized from it;
    // reordering the two fields would size out_ from a moved-from vector. out_ holds empty views
    // until the first reset().
    explicit Row(std::vector<std::string_view> opening) : opening_(std::move(opening)), out_(opening_.size()) {}

    // Called before every row, so a Row can be reused for a whole table. It rewinds the arena,
    // clears the fault, the failed checks and every after cell, and puts each result back to its
    // opening text. A result the row never writes therefore shows the window's own text.
    void reset()
    {
        fault = kNone;
        used_ = 0;
        failedChecks.clear();
        for (std::string_view& cell : after)
            cell = {};
        for (std::size_t i = 0; i < out_.size(); ++i)
            out_[i] = opening_[i];
    }

    // The first fault of the row; set() never overwrites it, so later faults from arithmetic on
    // infinities or NaNs are dropped.
    Fault fault = kNone;
    // The cells after the fault: the verdict, the checks that failed and the bars placed.
    std::string_view after[8];
    // The names of the failed checks joined with ';', in the order the checks ran.
    std::string failedChecks;
    // A passing check adds nothing. Two failures, such as moment-positive and then h0-positive,
    // give "moment-positive;h0-positive".
    void check(bool holds, std::string_view name)
    {
        if (holds)
            return;
        if (!failedChecks.empty())
            failedChecks += ';';
        failedChecks += name;
    }
    // A check of the bars, after the calculation's own: named once, however many faces fail it.
    void barCheck(bool holds, std::string_view name)
    {
        // The name is skipped when it already appears anywhere in the list, so a top and a bottom
        // face that both fail add it only once.
        if (!holds && failedChecks.find(name) == std::string::npos)
            check(false, name);
    }
    // The verdict from the checks, with the bars' own check after them.
    void verdict(bool barsHold, std::string_view barsCheck)
    {
        // Called with (true, {}) it adds no bar check and only turns the collected checks into a
        // verdict.
        barCheck(barsHold, barsCheck);
        // after[1] is a view into failedChecks itself, so no check may be added after the verdict.
        // Appending could move the string's storage and leave the view pointing at freed bytes.
        after[0] = failedChecks.empty() ? "ok" : "fails";
        after[1] = failedChecks;
    }
    // A bar area as the batch writes it: one decimal.
    std::string_view tenths(double v)
    {
        // Like the other writers, it appends to the arena at used_ and returns a view of the new
        // bytes. Fixed notation with one decimal writes 392.7 as "392.7" and 393 as "393.0".
        char* const begin = arena_ + used_;
        char* const end = std::to_chars(begin, arena_ + sizeof arena_, v, std::chars_format::fixed, 1).ptr;
        used_ += static_cast<std::size_t>(end - begin);
        return std::string_view(begin, static_cast<std::size_t>(end - begin));
    }
    // Only the first call with a fault sticks.
    void set(Fault f)
    {
        if (fault == kNone)
            fault = f;
    }
    bool failed() const { return fault != kNone; }

    // Checked arithmetic: an infinite result is an overflow, a NaN an invalid operation.
    double ck(double r)
    {
        // Each checked step reports a NaN as invalid-operation and an infinity as overflow. The
        // value is returned as it is, so the arithmetic runs on unchanged.
        if (!std::isfinite(r))
            set(std::isnan(r) ? kInvalidOperation : kOverflow);
        return r;
    }
    double add(double a, double b) { return ck(a + b); }
    double sub(double a, double b) { return ck(a - b); }
    double mul(double a, double b) { return ck(a * b); }
    double div(double a, double b)
    {
        // A zero divisor is invalid-operation for 0/0 and division-by-zero otherwise. ck() then
        // sees the NaN or infinity, but the first fault is already kept.
        if (b == 0.0)
            set(a == 0.0 ? kInvalidOperation : kDivisionByZero);
        return ck(a / b);
    }
    // Any zero divisor is division-by-zero, 0/0 included. The fault is set before div() runs, so
    // div()'s invalid-operation is ignored.
    double untypedDiv(double a, double b)
    {
        if (b == 0.0)
            set(kDivisionByZero);
        return div(a, b);
    }
    // Only an infinite square counts as a fault; a NaN input passes without a new one.
    double square(double x)
    {
        const double r = x * x;
        if (std::isinf(r))
            set(kOverflow);
        return r;
    }
    // A negative argument is invalid-argument, and std::sqrt then returns a NaN that later steps
    // carry. A zero, negative zero included, gives +0.0.
    double root(double x)
    {
        if (x < 0.0)
            set(kInvalidArgument);
        const double r = x == 0.0 ? 0.0 : std::sqrt(x);
        if (std::isinf(r))
            set(kOverflow);
        return r;
    }
    // Cuts x down to 1/scale steps: 0.12345 with scale 1e4 gives floor(1234.5) = 1234, then
    // 0.1234. Only an overflow of the scaled value is reported.
    double truncate(double x, double scale)
    {
        const double scaled = x * scale;
        if (std::isinf(scaled))
            set(kOverflow);
        return std::floor(scaled) / scale;
    }
    // nearbyint rounds in the current rounding mode. Anything outside the signed 16-bit range, and
    // any NaN, which fails both comparisons, is an overflow and yields 0. For example, 32767.4
    // gives 32767, while 32767.6 becomes 32768 and overflows.
    int round16(double x)
    {
        const double r = std::nearbyint(x);
        if (!(r >= -32768.0 && r <= 32767.0)) {
            set(kOverflow);
            return 0;
        }
        return static_cast<int>(r);
    }

    // Readers of a cell or a result text.
    double strict(std::string_view text)
    {
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc::result_out_of_range)
            set(kOverflow);
        else if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
            set(kTypeMismatch);
        return v;
    }
    // Reads only a leading number and ignores the rest, so "12a" reads as 12 with no fault. "x"
    // and "" read as 0, also with no fault; only an out-of-range number such as "1e999" faults, as
    // overflow, and then yields 0.
    double leading(std::string_view text)
    {
        double v = 0.0;
        const auto ec = std::from_chars(text.data(), text.data() + text.size(), v).ec;
        if (ec == std::errc::result_out_of_range)
            set(kOverflow);
        return ec == std::errc() ? v : 0.0;
    }
    // Once the row has any fault, from this cell or an earlier step, the result is 0 and round16
    // is not called.
    int strict16(std::string_view text)
    {
        const double v = strict(text);
        return failed() ? 0 : round16(v);
    }
    // The value is thrown away; only the faults count. A strict-read failure, or a magnitude that
    // reaches 0x1.ffffffp127, is reported.
    void strictSingle(std::string_view text)
    {
        const double v = strict(text);
        if (std::fabs(v) >= 0x1.ffffffp127)
            set(kOverflow);
    }

    // Writers: the texts land in the row's own arena.
    std::string_view real(double v, bool spaced = false)
    {
        // Writes 15 significant digits in general notation with an upper-case exponent, so 1e20
        // becomes "1E+20". Every zero, negative zero included, is written "0". With `spaced`, a
        // non-negative value, and also a NaN, gets a leading blank; a negative one does not.
        char* const begin = arena_ + used_;
        char* p = begin;
        if (spaced && !(v < 0.0))
            *p++ = ' ';
        if (v == 0.0) {
            *p++ = '0';
        } else {
            char* const number = p;
            p = std::to_chars(p, arena_ + sizeof arena_, v, std::chars_format::general, 15).ptr;
            for (char* q = number; q != p; ++q)
                if (*q == 'e')
                    *q = 'E';
        }
        used_ += static_cast<std::size_t>(p - begin);
        return std::string_view(begin, static_cast<std::size_t>(p - begin));
    }
    // A plain decimal integer, written into the arena.
    std::string_view integer(int v)
    {
        char* const begin = arena_ + used_;
        char* const end = std::to_chars(begin, arena_ + sizeof arena_, v).ptr;
        used_ += static_cast<std::size_t>(end - begin);
        return std::string_view(begin, static_cast<std::size_t>(end - begin));
    }
    // Concatenates the five parts into one arena text; callers pass empty views for the parts they
    // do not need.
    std::string_view join(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                          std::string_view e)
    {
        char* const begin = arena_ + used_;
        char* p = begin;
        for (const std::string_view part : {a, b, c, d, e})
            p = std::copy(part.begin(), part.end(), p);
        used_ += static_cast<std::size_t>(p - begin);
        return std::string_view(begin, static_cast<std::size_t>(p - begin));
    }

    // Result `i` written as the text of a real number; returns the value the text reads back as.
    double writeReal(std::size_t i, double v)
    {
        out_[i] = real(v);
        return strict(out_[i]);
    }
    // Returns a reference so a calculation can also store a literal or a view of an input cell.
    // Such views point into runFloor's read buffer and last only while the current line is
    // handled.
    std::string_view& operator[](std::size_t i) { return out_[i]; }
    std::size_t size() const { return out_.size(); }

private:
    std::vector<std::string_view> opening_;
    std::vector<std::string_view> out_;
    // All texts written for a row live here until the next reset(). The result and after views
    // point into it, so they must be written out before the next row begins.
    char arena_[1024];
    std::size_t used_ = 0;
};

// For each name, the window definition's own text of that control, or an empty view when no
// control has that name.
std::vector<std::string_view> openingTexts(const zentorra::ui::WindowDef& window,
                                           std::initializer_list<std::string_view> names)
{
    std::vector<std::string_view> texts;
    for (const std::string_view name : names) {
        const zentorra::ui::Control* control = zentorra::ui::findControl(window, name);
        texts.push_back(control ? control->text : std::string_view());
    }
    return texts;
}

// A text the bar choosers read: its number when the whole text is a finite one, NaN otherwise.
double plainNumber(std::string_view text)
{
    // Unlike strict(), this sets no fault. An empty text, trailing characters, an out-of-range
    // number or an infinity all give NaN, which the bar callers turn into 0 or use to skip a step.
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nan("");
    return v;
}

// A grade cell: its index among `names`, -1 for an empty cell, -2 for any other text.
int gradeIndex(std::string_view cell, std::initializer_list<std::string_view> names)
{
    if (cell.empty())
        return -1;
    int i = 0;
    for (const std::string_view name : names) {
        if (cell == name)
            return i;
        ++i;
    }
    return -2;
}

// The strength tables are indexed by gradeIndex over CONCRETE and STEEL, so their order must
// follow those name lists.
constexpr double kConcreteFc[] = {10.0, 12.5, 15.0, 17.5};
constexpr double kConcreteFt[] = {1.1, 1.3, 1.5, 1.65};
constexpr double kSteelFy[] = {210.0, 310.0, 360.0};
// Indexed by the stirrup cell's place in {"6","8","10"}, as is kStirrupDiameter.
constexpr double kStirrupArea[] = {57.0, 101.0, 157.0};
constexpr int kStirrupDiameter[] = {6, 8, 10}; // mm

// Braced lists, so a macro can stand as an initializer_list argument to gradeIndex. The slab
// window offers only the first two steel grades and spells its list out.
#define CONCRETE                                                                                                       \
    {                                                                                                                  \
        "C20", "C25", "C30", "C35"                                                                                     \
    }
#define STEEL                                                                                                          \
    {                                                                                                                  \
        "I", "II", "III"                                                                                               \
    }

// ---------------------------------------------------------------------------------------------
// slab: h,a,m,C1,C2 -> y,r,x
struct Slab {
    static constexpr std::string_view header = "h,a,m,C1,C2";
    static constexpr std::string_view outputs = "y,r,x";
    static constexpr std::string_view after = "verdict,failed-checks,bars,bars-area";
    // The number of names in `after`; runFloor writes that many cells after the fault column.
    static constexpr std::size_t kAfter = 4;
    // The number of cells runFloor splits from each line; text past that many commas is dropped.
    static constexpr std::size_t kCells = 5;
    static std::vector<std::string_view> opening()
    {
        return openingTexts(zentorra::ui::slab::kWindow, {"y", "r", "x"});
    }
    static void run(const std::string_view* c, Row& row)
    {
        // Grades are checked before any number is read, so a bad grade makes bad-input the row's
        // only fault.
        const int c1 = gradeIndex(c[3], CONCRETE);
        const int c2 = gradeIndex(c[4], {"I", "II"});
        if (c1 == -2 || c2 == -2) {
            row.fault = kBadInput;
            return;
        }
        // An empty grade gives a strength of 0. The divisions by it then fault as
        // division-by-zero, or as invalid-operation when the moment is also 0.
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fy = c2 >= 0 ? kSteelFy[c2] : 0.0;

        const double h = row.strict(c[0]);
        const double a = row.strict(c[1]);
        const double h0 = row.sub(h, a);
        const double m = row.strict(c[2]);
        // For h=120, a=20, m=10 and C20: h0 = 100, and k = 1e6·10/10/1000 = 1000.
        const double k = row.div(row.div(row.mul(1e6, m), fc), 1000.0);
        // alpha is truncated to three decimals: 1000/100² = 0.1, ×1000 = 100, floor 100, giving
        // 0.1. untypedDiv makes h0 = 0 a division-by-zero even when k is 0.
        const double alpha = row.div(std::floor(row.mul(row.untypedDiv(k, row.square(h0)), 1000.0)), 1000.0);
        if (row.failed())
            return;
        // alpha is written and read back, so gamma and the alpha-limit check use the shown value.
        const double shownAlpha = row.writeReal(0, alpha);
        const double t = row.sub(1.0, row.add(shownAlpha, shownAlpha));
        // gamma is floor((√(1−2α)+1)·0.5·1000)/1000. With α = 0.1: √0.8 = 0.894427, which gives
        // 0.947213, so gamma is 0.947.
        const double gamma = row.div(std::floor(row.mul(row.mul(row.add(row.root(t), 1.0), 0.5), 1000.0)), 1000.0);
        if (row.failed())
            return;
        const double shownGamma = row.writeReal(1, gamma);
        // With steel I (fy 210): 1e7/0.947/210 = 50284.1, and /100 floors to an area of 502.
        const double q = row.div(row.div(row.mul(1e6, m), shownGamma), fy);
        const double as = std::floor(row.untypedDiv(q, h0));
        if (row.failed())
            return;
        // The area is the last result and nothing reads it back, so it is written without
        // writeReal.
        row[2] = row.real(as);

        // The checks run only once all three results are written; a fault anywhere above leaves
        // them, the bars and the verdict empty.
        row.check(m > 0.0, "moment-positive");
        row.check(h0 > 0.0, "h0-positive");
        row.check(shownAlpha <= 0.399, "alpha-limit");
        // A placed choice gives "Φdiameter@spacing" and its area in tenths. CannotPlace gives the
        // text meaning the bars cannot be placed. Any other fit leaves both cells empty and fails
        // as bars-enough.
        const zentorra::SlabBars bars = zentorra::chooseSlabBars(as);
        if (bars.fit == zentorra::BarFit::Placed) {
            row.after[2] = row.join("Φ", row.integer(bars.diameter), "@", row.integer(bars.spacing), {});
            row.after[3] = row.tenths(bars.area);
        } else if (bars.fit == zentorra::BarFit::CannotPlace) {
            row.after[2] = "钢筋无法布置";
        }
        row.verdict(bars.fit == zentorra::BarFit::Placed,
                    bars.fit == zentorra::BarFit::CannotPlace ? "bars-placeable" : "bars-enough");
    }
};

// ---------------------------------------------------------------------------------------------
// beam and beam-given: -> a,rs,mmax,ag,asg,p,Label11,Label23
struct BeamCells {
    // Views of one input line's cells by role; `at` stays empty for the plain beam.
    std::string_view h, b, ass, asss, at, m;
};

struct BeamBase {
    static constexpr std::string_view outputs = "a,rs,mmax,ag,asg,p,Label11,Label23";
    // Indices of the results in the order of `outputs`, and so of the output columns.
    enum { A, RS, MMAX, AG, ASG, P, LABEL11, LABEL23 };
    static std::vector<std::string_view> opening()
    {
        return openingTexts(zentorra::ui::beam::kWindow, {"a", "rs", "mmax", "ag", "asg", "p", "Label11", "Label23"});
    }

    // The bars for the tension steel as shown and, where `compression` names some, the top bars;
    // their cells and checks.
    static void placeBars(Row& row, std::string_view compression, std::string_view width, std::string_view bottomCover,
                          std::string_view topCover)
    {
        // A width or cover that is no plain number is taken as 0 for the bar chooser.
        const auto orZero = [](double v) { return std::isnan(v) ? 0.0 : v; };
        const double b = orZero(plainNumber(width));
        // Bottom bars fill after[2..4], including a layer count. Top bars fill after[5..6], with
        // no layer count.
        const auto place = [&](const zentorra::BeamBars& bars, std::size_t at, bool withLayers) {
            if (bars.fit == zentorra::BarFit::Placed) {
                row.after[at] = row.join(row.integer(bars.count), "Φ", row.integer(bars.diameter), {}, {});
                if (withLayers)
                    row.after[at + 1] = row.integer(bars.layers);
                row.after[at + (withLayers ? 2 : 1)] = row.tenths(bars.area);
            } else if (bars.fit == zentorra::BarFit::CannotPlace) {
                row.after[at] = "钢筋无法布置";
            }
            row.barCheck(bars.fit == zentorra::BarFit::Placed,
                         bars.fit == zentorra::BarFit::CannotPlace ? "bars-placeable" : "bars-enough");
        };
        // The tension bars come from the ASG text as shown. If ASG was never written, that is the
        // window's opening text.
        place(zentorra::chooseBeamBars(orZero(plainNumber(row[ASG])), b, orZero(plainNumber(bottomCover)),
                                       zentorra::BarPosition::Bottom),
              2, true);
        // Top bars are chosen only when the compression text is a nonzero number; an empty view
        // gives NaN and skips them.
        const double top = plainNumber(compression);
        if (!std::isnan(top) && top != 0.0)
            place(zentorra::chooseBeamBars(top, b, orZero(plainNumber(topCover)), zentorra::BarPosition::Top), 5,
                  false);
    }

    // false: the row stops here.
    static bool maximumRatio(const BeamCells& c, double fc, double fy, Row& row, double& h0)
    {
        const double ratio = row.mul(row.div(row.mul(fc, 0.554), fy), 100.0);
        if (row.failed())
            return false;
        row[LABEL23] = row.real(ratio);
        // h0 uses the lenient reader, so "500a" counts as 500 with no fault.
        h0 = row.sub(row.leading(c.h), row.leading(c.asss));
        return !row.failed();
    }

    static void writeRatio(const BeamCells& c, double steel, Row& row)
    {
        // The ratio divides by the full h from its cell, not by h0, and reads b and h strictly, so
        // a text like "250a" faults here.
        const double perWidth = row.div(steel, row.strict(c.b));
        const double ratio = row.mul(row.div(perWidth, row.strict(c.h)), 100.0);
        if (row.failed())
            return;
        row[P] = row.real(ratio);
    }

    // The doubly reinforced path: the concrete takes the limit moment, and the rest goes to
    // compression steel.
    static void doubly(const BeamCells& c, double fc, double fy, double h0, Row& row)
    {
        const double width = row.strict(c.b);
        // limit = b·fc·0.399·h0²/1e6, written to mmax and read back as shown.
        const double limit = row.div(row.mul(row.mul(row.mul(width, fc), 0.399), row.square(h0)), 1e6);
        if (row.failed())
            return;
        const double shownLimit = row.writeReal(MMAX, limit);
        const double m = row.strict(c.m);
        // The excess moment over the shown limit, in N·mm per fy, spread over the lever h0 − ass,
        // floors to the compression area ag.
        const double excess = row.div(row.mul(row.sub(m, shownLimit), 1e6), fy);
        const double topCover = row.strict(c.ass);
        const double compression = std::floor(row.div(excess, row.sub(h0, topCover)));
        if (row.failed())
            return;
        const double shownCompression = row.writeReal(AG, compression);
        const double zone = row.div(row.mul(row.mul(row.mul(width, fc), 0.554), h0), fy);
        // The tension area is the shown ag plus the concrete zone's b·fc·0.554·h0/fy, floored. The
        // ratio is then taken on tension plus compression steel.
        const double tension = std::floor(row.add(shownCompression, zone));
        if (row.failed())
            return;
        const double shownTension = row.writeReal(ASG, tension);
        row[LABEL11] = "双筋计算";
        writeRatio(c, row.add(shownTension, shownCompression), row);
    }
};

struct Beam : BeamBase {
    static constexpr std::string_view header = "h,b,ass,asss,m,C1,C2";
    static constexpr std::string_view after = "verdict,failed-checks,bars,bar-layers,bars-area,top-bars,top-bars-area";
    static constexpr std::size_t kAfter = 7;
    static constexpr std::size_t kCells = 7;

    // judge() runs only when the design itself raised no fault.
    static void run(const std::string_view* cells, Row& row)
    {
        design(cells, row);
        if (!row.failed())
            judge(cells, row);
    }

    // The checks and the bars of a design that went through, from the texts it shows.
    static void judge(const std::string_view* cells, Row& row)
    {
        const int c1 = gradeIndex(cells[5], CONCRETE);
        const int c2 = gradeIndex(cells[6], STEEL);
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fy = c2 >= 0 ? kSteelFy[c2] : 0.0;
        // The design has already gone through, so plain arithmetic and lenient readers are enough
        // here; no fault can arise.
        const double h0 = row.leading(cells[0]) - row.leading(cells[3]);
        const double m = row.leading(cells[4]);
        const double width = row.leading(cells[1]);
        // This ratio is taken over b·h0 from the shown ASG text, unlike the p cell, which is taken
        // over b·h.
        const double ratio = plainNumber(row[ASG]) / (width * h0) * 100.0;
        row.check(m > 0.0, "moment-positive");
        row.check(h0 > 0.0, "h0-positive");
        row.check(ratio >= 0.2, "rho-min");
        // rho-max applies only to a singly reinforced design, and top bars are placed only for a
        // doubly one.
        const bool doubly = row[LABEL11] == "双筋计算";
        if (!doubly)
            row.check(ratio <= fc * 0.554 / fy * 100.0, "rho-max");

        // The arguments are width b, bottom cover asss (cells[3]) and top cover ass (cells[2]).
        placeBars(row, doubly ? row[AG] : std::string_view(), cells[1], cells[3], cells[2]);
        // The bar checks were already added by placeBars, so the verdict adds none of its own.
        row.verdict(true, {});
    }

    static void design(const std::string_view* cells, Row& row)
    {
        const int c1 = gradeIndex(cells[5], CONCRETE);
        const int c2 = gradeIndex(cells[6], STEEL);
        if (c1 == -2 || c2 == -2) {
            row.fault = kBadInput;
            return;
        }
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fy = c2 >= 0 ? kSteelFy[c2] : 0.0;
        const BeamCells c{cells[0], cells[1], cells[2], cells[3], {}, cells[4]};
        double h0 = 0.0;
        if (!maximumRatio(c, fc, fy, row, h0))
            return;
        // For h=500, b=250, covers 35, m=100 and C20: h0 = 465, and 1e8/10/250 = 40000. Then
        // 40000/465² = 0.184993, which truncates to alpha 0.1849.
        const double perStrength = row.div(row.mul(row.leading(c.m), 1e6), fc);
        const double perWidth = row.div(perStrength, row.leading(c.b));
        const double alpha = row.truncate(row.div(perWidth, row.square(h0)), 1e4);
        if (row.failed())
            return;
        const double shownAlpha = row.writeReal(A, alpha);
        if (row.failed())
            return;
        // An alpha of 0.399 or more goes to the doubly reinforced path; the given-steel beam only
        // goes there above 0.399.
        if (!(shownAlpha < 0.399)) {
            doubly(c, fc, fy, h0, row);
            return;
        }
        // gamma is truncated to four places: with α = 0.1849, (1+√0.6302)·0.5 = 0.896925, giving
        // 0.8969.
        const double gamma =
            row.truncate(row.mul(row.add(1.0, row.root(row.sub(1.0, row.mul(2.0, shownAlpha)))), 0.5), 1e4);
        if (row.failed())
            return;
        const double shownGamma = row.writeReal(RS, gamma);
        const double m = row.strict(c.m);
        // With steel I: 1e8/0.8969/210/465 ≈ 1141.8, written 1141.
        const double tension = std::floor(row.div(row.div(row.div(row.mul(1e6, m), shownGamma), fy), h0));
        if (row.failed())
            return;
        const double shownTension = row.writeReal(ASG, tension);
        row[LABEL11] = "单筋计算";
        writeRatio(c, shownTension, row);
    }
};

struct BeamGiven : BeamBase {
    static constexpr std::string_view header = "h,b,ass,asss,at,m,C1,C2";
    static constexpr std::string_view after = "verdict,failed-checks,bars,bar-layers,bars-area,top-bars,top-bars-area";
    static constexpr std::size_t kAfter = 7;
    static constexpr std::size_t kCells = 8;

    static void run(const std::string_view* cells, Row& row)
    {
        double depth = 0.0;
        design(cells, row, depth);
        if (row.failed())
            return;
        // The checks read the cells leniently. depth stays 0 when the design went doubly, but
        // x-limit is skipped there.
        const double h0 = row.leading(cells[0]) - row.leading(cells[3]);
        const double ratio = plainNumber(row[ASG]) / (row.leading(cells[1]) * h0) * 100.0;
        row.check(row.leading(cells[5]) > 0.0, "moment-positive");
        row.check(h0 > 0.0, "h0-positive");
        if (row[LABEL11] != "双筋计算")
            row.check(depth <= 0.554 * h0, "x-limit");
        row.check(ratio >= 0.2, "rho-min");
        // The given compression steel is in ag, as the `at` cell's text, so top bars are placed
        // whenever it is a nonzero number.
        placeBars(row, row[AG], cells[1], cells[3], cells[2]);
        row.verdict(true, {});
    }

    // `depth`: the compression zone's, where the design took the path of x.
    static void design(const std::string_view* cells, Row& row, double& depthOut)
    {
        const int c1 = gradeIndex(cells[6], CONCRETE);
        const int c2 = gradeIndex(cells[7], STEEL);
        if (c1 == -2 || c2 == -2) {
            row.fault = kBadInput;
            return;
        }
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fy = c2 >= 0 ? kSteelFy[c2] : 0.0;
        const BeamCells c{cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]};
        double h0 = 0.0;
        if (!maximumRatio(c, fc, fy, row, h0))
            return;
        const double at = row.leading(c.at);
        const double ass = row.leading(c.ass);
        // The moment the given steel carries is fy·at·(h0−ass)/1e6. Unlike the plain beam, alpha
        // is not truncated.
        const double givenMoment = row.div(row.mul(row.mul(fy, at), row.sub(h0, ass)), 1e6);
        const double m = row.leading(c.m);
        const double b = row.leading(c.b);
        const double perWidth = row.div(row.div(row.mul(row.sub(m, givenMoment), 1e6), fc), b);
        const double alpha = row.div(perWidth, row.square(h0));
        if (row.failed())
            return;
        const double shownAlpha = row.writeReal(A, alpha);
        if (row.failed())
            return;
        if (shownAlpha > 0.399) {
            doubly(c, fc, fy, h0, row);
            return;
        }
        // The zone depth is x = h0 − √(h0² − 2·(1e6·m − fy·at·(h0−ass))/(fc·b)).
        const double concreteMoment = row.sub(row.mul(1e6, m), row.mul(row.mul(fy, at), row.sub(h0, ass)));
        const double doubled = row.div(row.mul(2.0, concreteMoment), fc);
        const double discriminant = row.sub(row.square(h0), row.div(doubled, b));
        const double depth = row.sub(h0, row.root(discriminant));
        depthOut = depth;
        const double topCover = row.strict(c.ass);
        if (row.failed())
            return;
        // When x is less than twice the top cover, the tension steel is 1e6·m/fy over the lever h0
        // − ass. The label shows "第一x=" with x floored and a leading blank, and the ratio adds at
        // as read, not as shown.
        if (depth < row.mul(2.0, topCover)) {
            const double perSteel = row.div(row.mul(1e6, row.strict(c.m)), fy);
            const double tension = row.div(perSteel, row.sub(h0, topCover));
            if (row.failed())
                return;
            const double shownTension = row.writeReal(ASG, tension);
            row[LABEL11] = row.join("第一x=", row.real(std::floor(depth), true), {}, {}, {});
            row[AG] = c.at;
            writeRatio(c, row.add(shownTension, at), row);
            return;
        }
        // Otherwise gamma is not truncated. The tension steel is (m − given moment)·1e6/fy/γ/h0
        // plus at, and the label shows "第二x=".
        const double gamma = row.mul(row.add(1.0, row.root(row.sub(1.0, row.mul(2.0, shownAlpha)))), 0.5);
        if (row.failed())
            return;
        const double shownGamma = row.writeReal(RS, gamma);
        const double mStrict = row.strict(c.m);
        const double perSteel = row.div(row.mul(row.sub(mStrict, givenMoment), 1e6), fy);
        const double tension = row.add(row.div(row.div(perSteel, shownGamma), h0), at);
        if (row.failed())
            return;
        const double shownTension = row.writeReal(ASG, tension);
        row[LABEL11] = row.join("第二x=", row.real(std::floor(depth), true), {}, {}, {});
        row[AG] = c.at;
        writeRatio(c, shownTension, row);
    }
};

// ---------------------------------------------------------------------------------------------
// flange: h,b,hf,l,ass,asss,m,section -> bf
struct Flange {
    static constexpr std::string_view header = "h,b,hf,l,ass,asss,m,section";
    static constexpr std::string_view outputs = "bf";
    static constexpr std::string_view after = "verdict,failed-checks";
    static constexpr std::size_t kAfter = 2;
    static constexpr std::size_t kCells = 8;
    static std::vector<std::string_view> opening() { return openingTexts(zentorra::ui::tbeam::kWindow, {"bf"}); }
    static void run(const std::string_view* c, Row& row)
    {
        const int section = gradeIndex(c[7], {"T", "L"});
        if (section == -2) {
            row.fault = kBadInput;
            return;
        }
        // These reads are made only for the faults they may set; their values are dropped. The
        // order of the reads decides which fault a faulty row reports.
        const double h = row.leading(c[0]);
        row.round16(h);
        row.strict16(c[1]);
        row.strict16(c[2]);
        row.strictSingle(c[3]);
        row.leading(c[6]);
        row.strict16(c[4]);
        row.strict16(c[5]);
        const double h0 = row.sub(h, row.leading(c[5]));
        const double l = row.leading(c[3]);
        const double b = row.leading(c[1]);
        const double hf = row.leading(c[2]);
        int bySpan = 0;
        int byFlange = 0;
        // T, and an empty section cell (-1), take the smaller of l/3 and a flange width picked by
        // hf/h0. The example 600,250,100,6000,…,35,T gives h0 = 565 and hf/h0 = 0.177, so
        // 250+12·100 = 1450, which is less than 2000.
        if (section != 1) {
            bySpan = row.round16(row.div(l, 3.0));
            const double ratio = row.div(hf, h0);
            if (ratio >= 0.1)
                byFlange = row.round16(row.add(b, row.mul(12.0, hf)));
            else if (ratio >= 0.05)
                byFlange = row.round16(row.add(b, row.mul(6.0, hf)));
            else
                byFlange = row.round16(b);
        } else {
            // An L section takes the smaller of l/6 and b+5·hf: for the same member that is 750,
            // against 1000.
            bySpan = row.round16(row.div(l, 6.0));
            byFlange = row.round16(row.add(b, row.mul(5.0, hf)));
        }
        if (row.failed())
            return;
        row[0] = row.integer(bySpan < byFlange ? bySpan : byFlange);
        row.check(h0 > 0.0, "h0-positive");
        row.verdict(true, {});
    }
};

// ---------------------------------------------------------------------------------------------
// tbeam: h,b,hf,bf,l,ass,asss,m,C1,C2 -> ml,t,a,rs,asg,ag,mu1,mu2
struct Tbeam {
    static constexpr std::string_view header = "h,b,hf,bf,l,ass,asss,m,C1,C2";
    static constexpr std::string_view after = "verdict,failed-checks,bars,bar-layers,bars-area";
    static constexpr std::size_t kAfter = 5;
    static constexpr std::string_view outputs = "ml,t,a,rs,asg,ag,mu1,mu2";
    static constexpr std::size_t kCells = 10;
    enum { ML, T, A, RS, ASG, AG, MU1, MU2 };
    static std::vector<std::string_view> opening()
    {
        return openingTexts(zentorra::ui::tbeam::kWindow, {"ml", "t", "a", "rs", "asg", "ag", "mu1", "mu2"});
    }
    // A result's text reads back as an overflow only from the greatest doubles up.
    static void readBack(double v, Row& row)
    {
        // The reread's value is dropped, and only its fault counts; smaller results skip the
        // reread, since they read back with no fault.
        if (std::fabs(v) >= 1.79769313486231e308)
            row.strict(row.real(v));
    }
    static void run(const std::string_view* c, Row& row)
    {
        const int c1 = gradeIndex(c[8], CONCRETE);
        const int c2 = gradeIndex(c[9], STEEL);
        if (c1 == -2 || c2 == -2) {
            row.fault = kBadInput;
            return;
        }
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fy = c2 >= 0 ? kSteelFy[c2] : 0.0;
        const double asss = row.leading(c[6]);
        const double h0 = row.sub(row.leading(c[0]), asss);
        const double hf = row.leading(c[2]);
        const double m = row.leading(c[7]);
        const double bf = row.leading(c[3]);
        // For 600,250,100,1450 with asss 35 and C20: h0 = 565 and 10·1450·100·(565−50)/1e6 =
        // 746.75.
        const double flangeMoment = row.div(row.mul(row.mul(row.mul(fc, bf), hf), row.sub(h0, row.div(hf, 2.0))), 1e6);
        if (row.failed())
            return;
        const double shownFlangeMoment = row.writeReal(ML, flangeMoment);
        if (row.failed())
            return;

        double alpha = 0, gamma = 0, as = 0, overhangMoment = 0, webMoment = 0;
        int overhangArea = 0;
        // The comparison is strict, so a moment equal to the shown flange moment, such as 746.75
        // above, is designed as the second class.
        if (shownFlangeMoment > m) {
            alpha = row.div(
                std::floor(row.mul(row.div(row.div(row.div(row.mul(1e6, m), fc), bf), row.square(h0)), 10000.0)),
                10000.0);
            gamma = row.div(
                std::floor(row.mul(row.mul(row.add(1.0, row.root(row.sub(1.0, row.mul(2.0, alpha)))), 0.5), 10000.0)),
                10000.0);
            as = row.div(row.div(row.div(row.mul(1e6, m), gamma), fy), h0);
            if (row.failed())
                return;
            row[T] = "一类T形截面";
        } else {
            // In the second class, the overhang steel fc·hf·(bf−b)/fy is floored into the integer
            // ag. The web then takes m minus the overhang's moment.
            const double b = row.strict(c[1]);
            const double overhangSteel = row.div(row.mul(row.mul(fc, hf), row.sub(bf, b)), fy);
            overhangArea = row.round16(std::floor(overhangSteel));
            overhangMoment = row.div(row.mul(row.mul(fy, overhangSteel), row.sub(h0, row.div(hf, 2.0))), 1e6);
            webMoment = row.sub(m, overhangMoment);
            const double stiffness = row.mul(row.mul(fc, b), row.square(h0));
            alpha = row.div(std::floor(row.mul(row.mul(row.div(webMoment, stiffness), 1e6), 10000.0)), 10000.0);
            gamma = row.div(
                std::floor(row.mul(row.mul(row.add(1.0, row.root(row.sub(1.0, row.mul(2.0, alpha)))), 0.5), 10000.0)),
                10000.0);
            const double webSteel = row.mul(row.div(webMoment, row.mul(row.mul(fy, gamma), h0)), 1e6);
            as = std::floor(row.add(webSteel, overhangSteel));
            if (row.failed())
                return;
            row[T] = "二类T形截面";
        }
        // The results are written without a reread after each one. The huge ones are reread
        // afterwards, and then the cells are read for their faults; any such fault stops the row
        // before the checks.
        row[A] = row.real(alpha);
        row[RS] = row.real(gamma);
        row[ASG] = row.real(as);
        row[AG] = row.integer(overhangArea);
        row[MU1] = row.real(overhangMoment);
        row[MU2] = row.real(webMoment);
        for (const double v : {alpha, gamma, as, overhangMoment, webMoment})
            readBack(v, row);
        row.strict16(c[0]);
        row.strict16(c[1]);
        row.strict16(c[2]);
        row.strictSingle(c[4]);
        row.strict(c[7]);
        row.strict16(c[5]);
        row.strict16(c[6]);
        if (row.failed())
            return;

        row.check(m > 0.0, "moment-positive");
        row.check(h0 > 0.0, "h0-positive");
        row.check(alpha <= 0.399, "alpha-limit");
        // rho-min is skipped when b is not a plain number.
        const double b = plainNumber(c[1]);
        if (!std::isnan(b))
            row.check(as / (b * h0) * 100.0 >= 0.2, "rho-min");
        const auto orZero = [](double v) { return std::isnan(v) ? 0.0 : v; };
        const zentorra::BeamBars bars = zentorra::chooseBeamBars(
            orZero(plainNumber(row[ASG])), orZero(b), orZero(plainNumber(c[6])), zentorra::BarPosition::Bottom);
        if (bars.fit == zentorra::BarFit::Placed) {
            row.after[2] = row.join(row.integer(bars.count), "Φ", row.integer(bars.diameter), {}, {});
            row.after[3] = row.integer(bars.layers);
            row.after[4] = row.tenths(bars.area);
        } else if (bars.fit == zentorra::BarFit::CannotPlace) {
            row.after[2] = "钢筋无法布置";
        }
        row.verdict(bars.fit == zentorra::BarFit::Placed,
                    bars.fit == zentorra::BarFit::CannotPlace ? "bars-placeable" : "bars-enough");
    }
};

// ---------------------------------------------------------------------------------------------
// shear: b,h,hf,ass,v,tr,asb,a,c1,C2,C3,c5,c4 -> tr,Label20,ss,printed,message
struct Shear {
    static constexpr std::string_view header = "b,h,hf,ass,v,tr,asb,a,c1,C2,C3,c5,c4";
    static constexpr std::string_view after = "verdict,failed-checks,stirrups";
    static constexpr std::size_t kAfter = 3;
    static constexpr std::string_view outputs = "tr,Label20,ss,printed,message";
    static constexpr std::size_t kCells = 13;
    enum { TR, LABEL20, SS, PRINTED, MESSAGE };
    static std::vector<std::string_view> opening()
    {
        return openingTexts(zentorra::ui::shear::kWindow, {"tr", "Label20", "ss", "", ""});
    }
    static void run(const std::string_view* c, Row& row)
    {
        const int c1 = gradeIndex(c[8], CONCRETE);
        const int c2 = gradeIndex(c[9], STEEL);
        const int c3 = gradeIndex(c[10], STEEL);
        // The stirrup cell may be written with or without the φ sign; both spellings give the same
        // index.
        int c5 = gradeIndex(c[11], {"6", "8", "10"});
        if (c5 == -2)
            c5 = gradeIndex(c[11], {"φ6", "φ8", "φ10"});
        const int c4 = gradeIndex(c[12], {"是", "集中力"});
        if (c1 == -2 || c2 == -2 || c3 == -2 || c5 == -2 || c4 == -2) {
            row.fault = kBadInput;
            return;
        }
        // tr first shows its cell as given; an empty cell is turned into "1.5" only after the
        // spacing is written.
        row[TR] = c[5];
        row[LABEL20] = {};
        const double ft = c1 >= 0 ? kConcreteFt[c1] : 0.0;
        const double fc = c1 >= 0 ? kConcreteFc[c1] : 0.0;
        const double fyb = c2 >= 0 ? kSteelFy[c2] : 0.0;
        const double fyv = c3 >= 0 ? kSteelFy[c3] : 0.0;
        const double asv = c5 >= 0 ? kStirrupArea[c5] : 0.0;

        double h0 = 0.0;
        double vcb = 0.0;
        // An empty c4 cell leaves h0 and the concrete capacity vcb at 0.
        if (c4 >= 0) {
            h0 = row.sub(row.leading(c[1]), row.leading(c[3]));
            const double b = row.leading(c[0]);
            const double asb = row.leading(c[6]);
            const double angle = row.leading(c[7]);
            const double sine = std::sin(row.div(row.mul(angle, 3.14159), 180.0));
            // 是 uses 0.8·fyb·asb·sinθ + 0.7·ft·b·h0. For 250,500,…,35 with C20 and asb 0: h0 =
            // 465, so vcb = 0.7·1.1·250·465 = 89512.5.
            if (c4 == 0) {
                vcb =
                    row.add(row.mul(row.mul(row.mul(fyb, 0.8), asb), sine), row.mul(row.mul(row.mul(ft, 0.7), b), h0));
            } else {
                const double span = row.leading(c[5]);
                // For 集中力, the tr cell, read leniently, is clamped to 1.5..3 before 1.75/(λ+1) is
                // applied.
                const double lambda = span < 1.5 ? 1.5 : span > 3.0 ? 3.0 : span;
                vcb = row.add(row.mul(row.mul(row.mul(row.div(1.75, row.add(lambda, 1.0)), ft), b), h0),
                              row.mul(row.mul(row.mul(fyb, 0.8), asb), sine));
            }
            if (row.failed())
                return;
        }

        const double hf = row.leading(c[2]);
        const double hwb = row.div(row.sub(h0, hf), row.leading(c[0]));
        if (row.failed())
            return;
        // With hw/b at or below 4 the beam is ordinary (0), between 4 and 6 intermediate (1), and
        // from 6 up thin-webbed (2). The example above gives 465/250 = 1.86, so it is ordinary.
        const int sectionClass = hwb > 4 ? (hwb < 6 ? 1 : 2) : 0;
        row[LABEL20] = sectionClass == 0   ? zentorra::shear::kOrdinaryBeam
                       : sectionClass == 1 ? zentorra::shear::kIntermediateBeam
                                           : zentorra::shear::kThinWebBeam;
        if (sectionClass == 0)
            row[PRINTED] = row.join("ho=", row.real(h0, true), " 砼截面承载力＝", row.real(vcb, true), " ");

        const double v = row.strict(c[4]);
        const double b = row.strict(c[0]);
        // 1000·v/fc/b/h0 for v = 150 is 150000/10/250/465 = 0.129, which does not exceed 0.25.
        const double ratio = row.div(row.div(row.div(row.mul(1000.0, v), fc), b), h0);
        bool tooSmall = false;
        if (sectionClass == 0)
            tooSmall = ratio > 0.25;
        else if (sectionClass == 1)
            tooSmall = row.div(ratio, row.sub(14.0, row.div(h0, b))) > 0.025;
        else
            tooSmall = ratio > 0.2;
        if (row.failed())
            return;
        row.check(v > 0.0, "shear-positive");
        row.check(h0 > 0.0, "h0-positive");
        row.check(!tooSmall, "section-size");
        // A section that is too small stops with its message and verdict; ss keeps its opening
        // text and no stirrups are chosen.
        if (tooSmall) {
            row[MESSAGE] = zentorra::shear::kSectionTooSmall;
            row.verdict(true, {});
            return;
        }
        const double capacity = row.div(vcb, 1000.0);
        int spacing = 0;
        if (v > capacity) {
            const double onStirrups = row.sub(row.mul(1000.0, v), vcb);
            spacing = row.round16(row.div(row.mul(row.mul(row.mul(fyv, 1.25), asv), h0), onStirrups));
        } else {
            row[MESSAGE] = zentorra::shear::kNominalStirrups;
        }
        if (row.failed())
            return;
        row[SS] = row.integer(spacing);

        // These reads come after ss is written, only for their faults; a fault here leaves the
        // stirrups and the verdict empty.
        row.strict16(c[0]);
        row.strict16(c[1]);
        row.strict16(c[2]);
        row.strict16(c[3]);
        row.strict(c[4]);
        if (row.failed())
            return;
        if (c[5].empty())
            row[TR] = "1.5";
        row.strictSingle(row[TR]);
        row.strict16(c[6]);
        row.strict(c[7]);

        const int diameter = c5 >= 0 ? kStirrupDiameter[c5] : 0;
        // The last argument tells the chooser that the concrete alone carries the shear. A placed
        // choice by detailing writes no stirrup text.
        const zentorra::Stirrups stirrups = zentorra::chooseStirrups(spacing, diameter, !(v > capacity));
        if (stirrups.fit == zentorra::BarFit::CannotPlace)
            row.after[2] = "钢筋无法布置";
        else if (stirrups.fit == zentorra::BarFit::Placed && !stirrups.byDetailing)
            row.after[2] = row.join("φ", row.integer(stirrups.diameter), "@", row.integer(stirrups.spacing), {});
        row.verdict(stirrups.fit == zentorra::BarFit::Placed,
                    stirrups.fit == zentorra::BarFit::CannotPlace ? "bars-placeable" : "stirrup-spacing");
    }
};

// The answer's writer: plain cells as they are, a cell with a comma, quote or line end quoted.
void putCell(std::string& out, std::string_view text)
{
    // A quote inside a quoted cell is doubled: a"b is written as "a""b".
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

template <typename Calc> int runFloor(std::FILE* in)
{
    // One Row serves every line. Output is gathered in `out` and flushed from 64 KiB; input is
    // read in blocks of 1 MiB.
    Row row(Calc::opening());
    std::string out;
    out.reserve(1 << 17);
    std::vector<char> buffer(1 << 20);
    std::size_t kept = 0;
    bool header = true;
    std::string_view cells[Calc::kCells];

    const auto line = [&](std::string_view text) {
        // Empty lines, including the empty piece after a final line end, produce no output.
        if (text.empty())
            return;
        out.append(text);
        // The first non-empty line is taken as the header. It is copied as it is and extended with
        // the result, fault and after column names, and no header check is made.
        if (header) {
            header = false;
            out += ',';
            out.append(Calc::outputs);
            out.append(",fault");
            if constexpr (Calc::kAfter > 0) {
                out += ',';
                out.append(Calc::after);
            }
            out += '\n';
            return;
        }
        std::size_t n = 0;
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            // The cells are views into the read buffer, so they are only valid while this line is
            // handled.
            cells[n++] = text.substr(start, comma - start);
            if (comma == std::string_view::npos || n == Calc::kCells)
                break;
            start = comma + 1;
        }
        row.reset();
        Calc::run(cells, row);
        // A bad-input row gets an empty cell for each result, whatever the opening texts are.
        if (row.fault == kBadInput) {
            for (std::size_t i = 0; i < row.size(); ++i)
                out += ',';
        } else {
            for (std::size_t i = 0; i < row.size(); ++i) {
                out += ',';
                putCell(out, row[i]);
            }
        }
        out += ',';
        out.append(kFaultNames[row.fault]);
        // The after cells are filled only for a row with no fault; for any other row they are left
        // empty.
        for (std::size_t i = 0; i < Calc::kAfter; ++i) {
            out += ',';
            if (row.fault == kNone)
                putCell(out, row.after[i]);
        }
        out += '\n';
        if (out.size() >= (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    };

    for (;;) {
        // New bytes are read in behind the partial line kept from the last block.
        const std::size_t n = std::fread(buffer.data() + kept, 1, buffer.size() - kept, in);
        const std::size_t end = kept + n;
        std::size_t start = 0;
        for (;;) {
            const void* nl = std::memchr(buffer.data() + start, '\n', end - start);
            if (!nl)
                break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer.data());
            line(std::string_view(buffer.data() + start, at - start));
            start = at + 1;
        }
        // The unfinished last line is moved to the front of the buffer for the next read.
        kept = end - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
        // At end of file, the remaining text with no line end is handled as the last line.
        if (n == 0) {
            line(std::string_view(buffer.data(), kept));
            break;
        }
    }
    // The exit status is 0 however many rows fault.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: batch_floor CALC [FILE]\n");
        return 2;
    }
    // With no FILE argument, rows are read from standard input; a file is opened in binary mode.
    std::FILE* in = argc == 3 ? std::fopen(argv[2], "rb") : stdin;
    if (!in) {
        std::perror(argv[2]);
        return 2;
    }
    const std::string_view calc = argv[1];
    // Each calculation name selects its own instantiation of runFloor; an unknown name exits with
    // 2.
    if (calc == "slab")
        return runFloor<Slab>(in);
    if (calc == "beam")
        return runFloor<Beam>(in);
    if (calc == "beam-given")
        return runFloor<BeamGiven>(in);
    if (calc == "flange")
        return runFloor<Flange>(in);
    if (calc == "tbeam")
        return runFloor<Tbeam>(in);
    if (calc == "shear")
        return runFloor<Shear>(in);
    std::fprintf(stderr, "batch_floor: no floor for %s\n", argv[1]);
    return 2;
}
