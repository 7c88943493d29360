// The T-beam window driven by an event script (see fuzz_support.h): texts of h, b, hf, bf, l, ass,
// asss, m and of the result fields, picks in C1 and C2, Option1/Option2, number settings, and the
// buttons "!width" (计算 beside bf), "!calc" (开始计算), "!clear" (清零) and "!restore" (上组数据).

#include <cmath>
#include <cstdint>
#include <string>

#include "core/tbeam_wiring.h"
#include "fuzz/fuzz_support.h"

namespace zentorra::fuzz {
namespace {

struct TBeamWindow {
    tbeam::State state;
    RecordingFields fields;

    // Option1 starts selected.
    TBeamWindow() { fields.setSelected("Option1", true); }

    void pick(const std::string& list, int index)
    {
        pickThrough(tbeam::kWiring, state, fields, list, index);
        // A pick may set fc and fy but must write no field; 0 stands for no pick yet.
        require(fields.writes.empty(), "a pick writes no field");
        require(state.fc == 0.0 || state.fc == 10.0 || state.fc == 12.5 || state.fc == 15.0 || state.fc == 17.5,
                "fc comes from the table");
        require(state.fy == 0 || state.fy == 210 || state.fy == 310 || state.fy == 360, "fy comes from the table");
    }

    void requireStateFinite()
    {
        // This check runs after each handled action, including the prev* values that restore reads
        // back.
        require(std::isfinite(state.h0) && std::isfinite(state.flangeWidth) && std::isfinite(state.designMoment) &&
                    std::isfinite(state.prevL) && std::isfinite(state.prevA) && std::isfinite(state.prevRs) &&
                    std::isfinite(state.prevMu1) && std::isfinite(state.prevMu2),
                "the window keeps numbers");
    }

    void act(const std::string& action)
    {
        if (action == "width") {
            const bool ranToEnd =
                runsToEndOrNamedFault([&] { clickThrough(tbeam::kWiring, state, fields, "Command1"); });
            // A faulted run may write nothing; a run that finishes must write bf exactly once.
            requireWritesInOrder(fields, {{"bf"}}, ranToEnd, "the flange width writes bf alone");
            if (ranToEnd) {
                const double width = StrictReal(fields.text("bf"));
                // StrictReal reads bf in the current number settings, and it must equal both the
                // kept width and the smaller candidate; for example, bfBySpan 1200 and bfByFlange
                // 900 require 900.
                require(width == state.flangeWidth && width == std::fmin(state.bfBySpan, state.bfByFlange),
                        "bf is the smaller candidate", fields.text("bf"));
            }
        } else if (action == "calc") {
            const bool ranToEnd =
                runsToEndOrNamedFault([&] { clickThrough(tbeam::kWiring, state, fields, "Command2"); });
            // A faulted calculation may stop after any prefix of these eight writes.
            requireWritesInOrder(fields, {{"ml", "t", "a", "rs", "asg", "ag", "mu1", "mu2"}}, ranToEnd,
                                 "the reinforcement writes its fields in order");
            for (const auto& [control, text] : fields.writes) {
                // t is the only written text that is not a number; it must be one of the two
                // section classes.
                if (control == "t")
                    require(text == "一类T形截面" || text == "二类T形截面", "t names a section class", text);
                else
                    requireNumberText(text, control);
            }
        } else if (action == "clear") {
            require(runsToEndOrNamedFault([&] { clickThrough(tbeam::kWiring, state, fields, "Command3"); }),
                    "clearing cannot fail");
            // Clearing must write all seventeen controls in this order, lists included, each with
            // empty text.
            requireWritesInOrder(fields,
                                 {{"h", "b", "hf", "bf", "l", "ass", "asss", "m", "a", "rs", "mu1", "mu2", "ag", "asg",
                                   "C1", "C2", "ml"}},
                                 true, "clearing empties the fields in order");
            for (const auto& [control, text] : fields.writes)
                require(text.empty(), "clearing empties", control);
        } else if (action == "restore") {
            require(runsToEndOrNamedFault([&] { clickThrough(tbeam::kWiring, state, fields, "Command4"); }),
                    "restoring cannot fail");
            // Restoring writes fourteen controls, no list among them, so each one must read back
            // as a number.
            requireWritesInOrder(
                fields, {{"h", "b", "hf", "l", "bf", "m", "a", "rs", "asg", "ag", "mu1", "mu2", "ass", "asss"}}, true,
                "restoring writes the fields in order");
            for (const auto& [control, text] : fields.writes)
                requireNumberText(text, control);
        } else {
            // Unknown actions return before the finite check.
            return;
        }
        requireStateFinite();
    }
};

} // namespace
} // namespace zentorra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new window for each input, with no state carried over from earlier inputs.
    zentorra::fuzz::TBeamWindow window;
    zentorra::fuzz::playScript(data, size, window);
    return 0;
}
