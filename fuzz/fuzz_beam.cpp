// The rectangular beam window driven by an event script (see fuzz_support.h): texts of h, b, ass,
// asss, m, at and of the result fields, picks in C1 and C2, number settings, and the buttons
// "!one" (工况一), "!two" (工况二) and "!clear" (数据清理).

#include <cmath>
#include <cstdint>
#include <string>

#include "core/beam_wiring.h"
#include "core/materials.h"
#include "fuzz/fuzz_support.h"

namespace zentorra::fuzz {
namespace {

// Zero is accepted besides the four tabled strengths, so a state whose concrete strength was never
// set still passes.
bool isConcreteStrength(float fc)
{
    return fc == 0.0f || fc == 10.0f || fc == 12.5f || fc == 15.0f || fc == 17.5f;
}

// Zero or one of the three tabled steel strengths, on the same terms as isConcreteStrength.
bool isSteelStrength(float fy)
{
    return fy == 0.0f || fy == 210.0f || fy == 310.0f || fy == 360.0f;
}

bool startsWith(const std::string& text, std::string_view prefix)
{
    // rfind starting at position 0 can only match at the very start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

struct BeamWindow {
    beam::State state;
    RecordingFields fields;

    void pick(const std::string& list, int index)
    {
        pickThrough(beam::kWiring, state, fields, list, index);
        // A pick may change only the state's strengths; both checks must hold after every pick,
        // whatever list and index the script names.
        require(fields.writes.empty(), "a pick writes no field");
        require(isConcreteStrength(state.fc) && isSteelStrength(state.fy), "strengths come from the tables");
    }

    // Every text the handler wrote is a number, but the captions of Label11 and the copy of `at`.
    void requireNumbersWritten(bool copiesGivenSteel)
    {
        for (const auto& [control, text] : fields.writes) {
            if (control == "Label11")
                continue;
            // On load case two's x path the handler copies the text of `at` into ag as it stands,
            // so ag may hold any text the script typed, numeric or not.
            if (control == "ag" && copiesGivenSteel && text == fields.text("at"))
                continue;
            requireNumberText(text, control);
        }
    }

    void act(const std::string& action)
    {
        const std::string singly = "单筋计算", doubly = "双筋计算";
        if (action == "one") {
            const bool ranToEnd = runsToEndOrNamedFault([&] { clickThrough(beam::kWiring, state, fields, "gk1"); });
            requireWritesInOrder(
                fields,
                {{"Label23", "a", "rs", "asg", "Label11", "p"}, {"Label23", "a", "mmax", "ag", "asg", "Label11", "p"}},
                ranToEnd, "load case one writes its fields in order");
            requireNumbersWritten(false);
            if (const std::string* caption = writtenText(fields, "Label11")) {
                // The design follows αs as shown in `a`.
                const bool singlyReinforced = StrictReal(fields.text("a")) < 0.399;
                // For example, `a` showing 0.35 must be captioned 单筋计算 and `a` showing 0.4 must be
                // captioned 双筋计算; the value is read back from the shown text, not from state.
                require(*caption == (singlyReinforced ? singly : doubly), "Label11 names the design of αs as shown",
                        *caption);
            }
        } else if (action == "two") {
            const bool ranToEnd =
                runsToEndOrNamedFault([&] { clickThrough(beam::kWiring, state, fields, "Command1"); });
            requireWritesInOrder(fields,
                                 {{"Label23", "a", "mmax", "ag", "asg", "Label11", "p"},
                                  {"Label23", "a", "asg", "Label11", "ag", "p"},
                                  {"Label23", "a", "rs", "asg", "Label11", "ag", "p"}},
                                 ranToEnd, "load case two writes its fields in order");
            // Of the three orders allowed, only the first writes mmax; the other two are the x
            // path, where Label11 shows the depth and ag copies `at`.
            const bool xPath = writtenText(fields, "mmax") == nullptr;
            requireNumbersWritten(xPath);
            if (const std::string* caption = writtenText(fields, "Label11")) {
                if (xPath) {
                    require(startsWith(*caption, "第一x=") || startsWith(*caption, "第二x="), "Label11 shows x",
                            *caption);
                    // x is printed as on the window, with the period whatever the settings.
                    const std::string depth = caption->substr(std::string("第一x=").size());
                    // The cut takes the byte length of 第一x=, which also serves 第二x= because 一 and
                    // 二 each take three bytes in UTF-8.
                    require(!containsNonNumberWord(depth), "x is a number", *caption);
                    const FaultTrap trap;
                    const double x = LeadingReal(depth);
                    // Digits too many for a double make LeadingReal fault, and only an overflow is
                    // allowed. Otherwise the value must be whole, so 123 passes and 123.5 fails.
                    if (trap.faulted())
                        require(trap.kind() == FaultKind::Overflow, "x reads back", *caption);
                    else
                        require(x == std::floor(x), "x is shown floored", *caption);
                    require(*writtenText(fields, "ag") == fields.text("at"), "ag is a copy of at");
                } else {
                    require(*caption == doubly, "Label11 names the doubly reinforced design", *caption);
                }
            }
        } else if (action == "clear") {
            require(runsToEndOrNamedFault([&] { clickThrough(beam::kWiring, state, fields, "Command3"); }),
                    "clearing cannot fail");
            // Only one order is allowed and the run must finish; every one of the twelve writes
            // must then be empty text.
            requireWritesInOrder(fields, {{"h", "b", "ass", "asss", "m", "a", "rs", "mmax", "ag", "asg", "p", "at"}},
                                 true, "clearing empties the twelve boxes in order");
            for (const auto& [control, text] : fields.writes)
                require(text.empty(), "clearing empties", control);
        } else {
            // Any other action name does nothing and skips the h0 check below.
            return;
        }
        // Checked after every handled action, whether or not the handler ran to its end.
        require(std::isfinite(state.h0), "h0 is a number");
    }
};

} // namespace
} // namespace zentorra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zentorra::fuzz::BeamWindow window;
    // playScript turns the bytes into the events the script describes and applies them to this one
    // window, whose state carries over from event to event.
    zentorra::fuzz::playScript(data, size, window);
    return 0;
}
