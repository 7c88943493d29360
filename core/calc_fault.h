#pragma once

#include <exception>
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

// The fault that stops a calculation handler at the failing step. `control` names the control
// whose text could not be read, or whose zero value was divided by (a field such as "b", or a
// list such as "C1" whose grade was never picked); it is empty when no single control is to blame.
class CalcFault : public std::exception {
public:
    explicit CalcFault(FaultKind kind, std::string_view control = {});

    FaultKind kind() const noexcept { return kind_; }
    const std::string& control() const noexcept { return control_; }
    const char* what() const noexcept override;

private:
    FaultKind kind_;
    std::string control_;
    std::string what_;
};

// Where a calculation's faults go while one is armed on this thread, instead of being thrown: the
// first fault is kept, with the control it blames, and every later one is ignored. The raising
// step returns a harmless value (0, or an infinity or NaN that the next checked step would fault
// on anyway), so the calculation runs on to its end; from the first fault on, its writes to fields
// (texts, options, printed lines, messages) are dropped (see `dropsEffects`), which leaves exactly
// what a thrown fault leaves. No exception is unwound, which a table whose rows fault often pays
// dearly for. Unarmed, or with no trap on the thread, faults are thrown as CalcFault.
//
// Faults may be trapped only for a calculation whose effects all go through fields that drop them:
// the batch traps them for its in-memory window, and throws them where a sheet is recorded.
//
// What this asks of calculation code: after a fault, a calculation runs on with values that mean
// nothing. So no loop may end on a computed value without a fault check, no double may become an
// integer but through the checked roundings (RoundInt16), and nothing may leave the calculation but
// through its Fields. A step that tolerates a fault (a value kept as 0 when it does not fit) uses
// the try* conversions of numeric.h, never a catch: under a trap nothing is thrown to catch.
class FaultTrap {
public:
    explicit FaultTrap(bool armed = true) : armed_(armed)
    {
        if (armed_) {
            previous_ = active_;
            active_ = this;
        }
    }
    ~FaultTrap()
    {
        if (armed_)
            active_ = previous_;
    }
    FaultTrap(const FaultTrap&) = delete;
    FaultTrap& operator=(const FaultTrap&) = delete;

    bool faulted() const { return faulted_; }
    FaultKind kind() const { return kind_; }
    const std::string& control() const { return control_; }

    // The trap armed on this thread, or nullptr: faults are thrown.
    static FaultTrap* active() { return active_; }
    // Whether the calculation running on this thread has faulted into a trap, so that whatever it
    // would still change must be left as it is.
    static bool dropsEffects() { return active_ && active_->faulted_; }

private:
    friend void raiseFault(FaultKind kind, std::string_view control);
    template <typename Step> friend auto namingControl(std::string_view control, Step step);

    static inline thread_local FaultTrap* active_ = nullptr;

    bool armed_;
    bool faulted_ = false;
    FaultKind kind_ = FaultKind::InvalidOperation;
    std::string control_;
    FaultTrap* previous_ = nullptr;
};

// Every fault of a calculation goes through here: thrown as CalcFault, or kept by the armed trap
// when it is the first. The caller goes on with a harmless value when this returns.
void raiseFault(FaultKind kind, std::string_view control = {});

// The result of `step`, or its fault blaming `control`: a conversion of a control's text, or a
// rounding of a value worked out from it, names the field the engineer is to correct. A trapped
// fault is renamed only when it is the first and came from this step.
template <typename Step> auto namingControl(std::string_view control, Step step)
{
    if (FaultTrap* const trap = FaultTrap::active()) {
        const bool clean = !trap->faulted_;
        auto result = step();
        if (clean && trap->faulted_)
            trap->control_.assign(control);
        return result;
    }
    try {
        return step();
    } catch (const CalcFault& fault) {
        throw CalcFault(fault.kind(), control);
    }
}

// The message shown to the engineer for a fault, in Chinese. `controlLabel` is the caption of the
// label beside the blamed control ("设计荷载值", "砼标号"); `controlIsList` says whether that control
// is a grade list, so that a strength never picked asks for the pick.
std::string describeFault(const CalcFault& fault, std::string_view controlLabel, bool controlIsList);

} // namespace zentorra
