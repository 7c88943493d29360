#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentorra {

// Why a calculation stopped. The names are those an engineer reads in a batch result.
enum class FaultKind {
    TypeMismatch, // a field's text is not a number
    Overflow,     // a value left the range of its type
    DivisionByZero,
    InvalidOperation, // such as 0 / 0
    InvalidArgument,  // a negative base under a fractional power, e.g. the root of 1 - 2·αs < 0
};

// "type-mismatch", "overflow", "division-by-zero", "invalid-operation", "invalid-argument".
std::string_view faultKindName(FaultKind kind);

// The fault that stopped a calculation handler at the failing step, as a value. `control` names the
// control whose text could not be read, or whose zero value was divided by (a field such as "b",
// or a list such as "C1" whose grade was never picked); it is empty when no single control is to
// blame.
class CalcFault {
public:
    explicit CalcFault(FaultKind kind, std::string_view control = {});

    FaultKind kind() const noexcept { return kind_; }
    const std::string& control() const noexcept { return control_; }
    const char* what() const noexcept;

private:
    FaultKind kind_;
    std::string control_;
    std::string what_;
};

// Where a calculation's faults go: every calculation runs under a trap armed on its thread, and
// nothing is ever thrown, so that the same core builds where C++ exceptions are not available. The
// first fault is kept, with the control it blames, and every later one is ignored. The raising
// step returns a harmless value (0, or an infinity or NaN that the next checked step would fault
// on anyway), so the calculation runs on to its end; from the first fault on, its writes to fields
// (texts, options, printed lines, messages) and to the sheet are dropped (see `dropsEffects`), so
// what it leaves is exactly what it had done up to the failing step.
//
// What this asks of calculation code: after a fault, a calculation runs on with values that mean
// nothing. So no loop may end on a computed value without a fault check, no double may become an
// integer but through the checked roundings (RoundInt16), and nothing may leave the calculation but
// through its Fields or its sheet recorder. A step that tolerates a fault (a value kept as 0 when
// it does not fit) uses the try* conversions of numeric.h.
//
// A fault raised with no trap armed is a fault of the program, not of the input: it stops the
// process with a message rather than let a result be shown for a calculation that failed.
class FaultTrap {
public:
    FaultTrap() : previous_(active_) { active_ = this; }
    ~FaultTrap() { active_ = previous_; }
    FaultTrap(const FaultTrap&) = delete;
    FaultTrap& operator=(const FaultTrap&) = delete;

    bool faulted() const { return faulted_; }
    FaultKind kind() const { return kind_; }
    const std::string& control() const { return control_; }
    // The fault kept, as a value; nothing when the calculation completed.
    std::optional<CalcFault> fault() const;

    // The trap armed on this thread, or nullptr.
    static FaultTrap* active() { return active_; }
    // Whether the calculation running on this thread has faulted into a trap, so that whatever it
    // would still change must be left as it is.
    static bool dropsEffects() { return active_ && active_->faulted_; }

private:
    friend void raiseFault(FaultKind kind, std::string_view control);
    template <typename Step> friend auto namingControl(std::string_view control, Step step);

    static inline thread_local FaultTrap* active_ = nullptr;

    bool faulted_ = false;
    FaultKind kind_ = FaultKind::InvalidOperation;
    std::string control_;
    FaultTrap* previous_ = nullptr;
};

// Every fault of a calculation goes through here: kept by the armed trap when it is the first. The
// caller goes on with a harmless value when this returns.
void raiseFault(FaultKind kind, std::string_view control = {});

// The result of `step`, or its fault blaming `control`: a conversion of a control's text, or a
// rounding of a value worked out from it, names the field the engineer is to correct. A fault is
// renamed only when it is the first and came from this step.
template <typename Step> auto namingControl(std::string_view control, Step step)
{
    FaultTrap* const trap = FaultTrap::active();
    const bool clean = trap && !trap->faulted_;
    auto result = step();
    if (clean && trap->faulted_)
        trap->control_.assign(control);
    return result;
}

// Sets a window's own variable from a calculation: once the calculation has faulted, the variable
// keeps what it held, as the window's fields do, so that a window that outlives the run (its
// previous data, the depth its load type worked out) sees only what was done up to the fault.
template <typename Variable, typename Value> void keep(Variable& variable, const Value& value)
{
    if (!FaultTrap::dropsEffects())
        variable = static_cast<Variable>(value);
}

// Runs `calculation` under a trap of its own and gives its fault, if it had one.
template <typename Calculation> std::optional<CalcFault> runTrapped(Calculation&& calculation)
{
    const FaultTrap trap;
    calculation();
    return trap.fault();
}

// The message shown to the engineer for a fault, in Chinese. `controlLabel` is the caption of the
// label beside the blamed control ("设计荷载值", "砼标号"); `controlIsList` says whether that control
// is a grade list, so that a strength never picked asks for the pick.
std::string describeFault(const CalcFault& fault, std::string_view controlLabel, bool controlIsList);

} // namespace zentorra
