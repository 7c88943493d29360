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
    explicit CalcFault(FaultKind kind, std::string control = {});

    FaultKind kind() const noexcept { return kind_; }
    const std::string& control() const noexcept { return control_; }
    const char* what() const noexcept override;

private:
    FaultKind kind_;
    std::string control_;
    std::string what_;
};

// The result of `step`, or its fault blaming `control`: a conversion of a control's text, or a
// rounding of a value worked out from it, names the field the engineer is to correct.
template <typename Step> auto namingControl(std::string_view control, Step step)
{
    try {
        return step();
    } catch (const CalcFault& fault) {
        throw CalcFault(fault.kind(), std::string(control));
    }
}

// The message shown to the engineer for a fault, in Chinese. `controlLabel` is the caption of the
// label beside the blamed control ("设计荷载值", "砼标号"); `controlIsList` says whether that control
// is a grade list, so that a strength never picked asks for the pick.
std::string describeFault(const CalcFault& fault, std::string_view controlLabel, bool controlIsList);

} // namespace zentorra
