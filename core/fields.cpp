#include "fields.h"

#include <algorithm>

namespace zentorra {

namespace {

template <typename Convert> auto convertNaming(const Fields& fields, std::string_view control, Convert convert)
{
    try {
        return convert(fields.text(control));
    } catch (const CalcFault& fault) {
        throw CalcFault(fault.kind(), std::string(control));
    }
}

} // namespace

double strictReal(const Fields& fields, std::string_view control)
{
    return convertNaming(fields, control, [](const std::string& t) { return StrictReal(t); });
}

double leadingReal(const Fields& fields, std::string_view control)
{
    return convertNaming(fields, control, [](const std::string& t) { return LeadingReal(t); });
}

float strictSingle(const Fields& fields, std::string_view control)
{
    return convertNaming(fields, control, [](const std::string& t) { return StrictSingle(t); });
}

std::int16_t strictInt16(const Fields& fields, std::string_view control)
{
    return convertNaming(fields, control, [](const std::string& t) { return StrictInt16(t); });
}

Checked strictValue(const Fields& fields, std::string_view control)
{
    return Checked(strictReal(fields, control), control);
}

Checked leadingValue(const Fields& fields, std::string_view control)
{
    return Checked(leadingReal(fields, control), control);
}

Checked shownValue(const Fields& fields, std::string_view control)
{
    return Checked(convertNaming(fields, control, [](const std::string& t) { return LeadingShownReal(t); }), control);
}

std::string MemoryFields::text(std::string_view control) const
{
    const auto it = texts_.find(control);
    return it == texts_.end() ? std::string() : it->second;
}

void MemoryFields::setText(std::string_view control, std::string_view text)
{
    texts_.insert_or_assign(std::string(control), std::string(text));
    if (std::find(written_.begin(), written_.end(), control) == written_.end())
        written_.emplace_back(control);
}

bool MemoryFields::isSelected(std::string_view option) const
{
    const auto it = selected_.find(option);
    return it != selected_.end() && it->second;
}

void MemoryFields::setSelected(std::string_view option, bool selected)
{
    selected_.insert_or_assign(std::string(option), selected);
}

} // namespace zentorra
