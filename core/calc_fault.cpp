/*
 * Turns fault kinds into names and Chinese messages for a failed calculation, and records faults
 * into the trap armed on the calling thread. raiseFault keeps only the first fault per trap and
 * aborts when none is armed; FaultTrap::fault and describeFault then turn the kept kind and
 * control into a CalcFault and the message shown to the engineer.
 */
#include "core/calc_fault.h"

#include <cstdio>
#include <cstdlib>

namespace zentorra {

std::string_view faultKindName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::TypeMismatch:
        return "type-mismatch";
    case FaultKind::Overflow:
        return "overflow";
    case FaultKind::DivisionByZero:
        return "division-by-zero";
    case FaultKind::InvalidOperation:
        return "invalid-operation";
    case FaultKind::InvalidArgument:
        return "invalid-argument";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; it falls back
    // to the invalid-operation name.
    return "invalid-operation";
}

CalcFault::CalcFault(FaultKind kind, std::string_view control)
    : kind_(kind), control_(control), what_(faultKindName(kind))
{
    // The result of what() reads, for example, "overflow (b)"; with no control it is the bare kind
    // name.
    if (!control_.empty())
        what_ += " (" + control_ + ")";
}

std::optional<CalcFault> FaultTrap::fault() const
{
    if (!faulted_)
        return std::nullopt;
    return CalcFault(kind_, control_);
}

void raiseFault(FaultKind kind, std::string_view control)
{
    FaultTrap* const trap = FaultTrap::active_;
    if (!trap) {
        std::fprintf(stderr, "zentorra: a calculation faulted (%s) with no fault trap armed\n",
                     std::string(faultKindName(kind)).c_str());
        std::abort();
    }
    // A later fault leaves the first kind and control in place, so the message blames the first
    // failing step.
    if (trap->faulted_)
        return;
    trap->faulted_ = true;
    trap->kind_ = kind;
    trap->control_.assign(control);
}

const char* CalcFault::what() const noexcept
{
    return what_.c_str();
}

std::string describeFault(const CalcFault& fault, std::string_view controlLabel, bool controlIsList)
{
    const std::string quoted = "“" + std::string(controlLabel) + "”";
    const bool named = !controlLabel.empty();
    switch (fault.kind()) {
    case FaultKind::TypeMismatch:
        if (named)
            return quoted + "中的内容不是一个数，请重新输入。";
        return "输入的内容不是一个数，请检查各输入框。";
    case FaultKind::Overflow:
        if (named)
            return quoted + "的数值超出了允许的范围，请检查输入。";
        return "计算结果超出了允许的范围，请检查输入的数值。";
    case FaultKind::DivisionByZero:
    case FaultKind::InvalidOperation:
        // A list blamed for a zero, such as a grade never picked, asks for the pick instead of a
        // new entry.
        if (named && controlIsList)
            return "请先在" + quoted + "列表中选择，再计算。";
        if (named)
            return quoted + "为零，无法计算，请重新输入。";
        return fault.kind() == FaultKind::DivisionByZero ? std::string("计算中出现除以零，请检查输入的尺寸和材料选择。")
                                                         : std::string("计算无法进行，请检查输入的尺寸和材料选择。");
    case FaultKind::InvalidArgument:
        return "截面承载力不足（计算系数过大，无法开方），请加大截面或提高砼标号。";
    }
    return "计算无法进行。";
}

} // namespace zentorra
