// The shear window driven by an event script (see fuzz_support.h): texts of b, h, hf, ass, v, tr,
// asb, a and of the lists' edit parts, picks in c1, C2, C3, c4 (the load type, which computes) and
// c5, number settings, and "!load" (opening), "!calc" (计算), "!clear" (清空), "!restore"
// (恢复原数据), "!print" (the click on 箍筋类别) and "!leave-h", "!leave-hf", "!leave-asb",
// "!leave-a" (the checks on leaving a field).

#include <cmath>
#include <cstdint>
#include <string>

#include "core/shear_wiring.h"
#include "fuzz/fuzz_support.h"

namespace zentorra::fuzz {
namespace {

// ShearWindow is what playScript drives: before each pick and each action it calls
// fields.startAction, so every check below sees only the writes, messages and printed lines of
// that one step.
struct ShearWindow {
    shear::Variables variables;
    // state and saved are references into variables, so the checks read the same values that the
    // wiring changes through variables.
    shear::State& state = variables.state;
    shear::SavedInputs& saved = variables.saved; // lives as long as the program, across openings of the window
    RecordingFields fields;

    ShearWindow()
    {
        // The qualified MemoryFields::setText call skips the recording override, so these starting
        // texts never count as writes of an action.
        for (const auto& [control, text] : {std::pair{"v", "0"}, {"tr", "1.5"}, {"asb", "0"}, {"a", "0"}})
            fields.MemoryFields::setText(control, text);
        // t1 starts selected, and the restore check further down requires it to be cleared
        // afterwards.
        fields.setSelected("t1", true);
    }

    void requireStateFinite()
    {
        require(std::isfinite(state.h0) && std::isfinite(state.Vcb) && std::isfinite(state.lambda),
                "the window keeps numbers");
        require(std::isfinite(saved.v) && std::isfinite(saved.tr) && std::isfinite(saved.a),
                "saved inputs are numbers");
    }

    void pick(const std::string& list, int index)
    {
        // For lists other than c4 the pick runs outside runsToEndOrNamedFault, so ranToEnd keeps
        // its starting true.
        bool ranToEnd = true;
        // Only the load type computes, so only its pick may stop at a fault.
        if (list == "c4")
            ranToEnd = runsToEndOrNamedFault([&] { pickThrough(shear::kWiring, variables, fields, list, index); });
        else
            pickThrough(shear::kWiring, variables, fields, list, index);
        // This holds for every list, c4 included: a pick may change state but must record no field
        // write and no message.
        require(fields.writes.empty() && fields.shownMessages.empty(), "a pick writes nothing");
        if (list == "c4" && ranToEnd && (index == 0 || index == 1))
            require(index == 0 || (state.lambda >= 1.5 && state.lambda <= 3.0), "the shear span is held to 1.5..3");
        // Asv is checked after every pick, whichever list was picked.
        require(state.Asv == 0 || state.Asv == 57 || state.Asv == 101 || state.Asv == 157, "Asv comes from the table");
        requireStateFinite();
    }

    void act(const std::string& action)
    {
        if (action == "load") {
            wiring::raise(shear::kWiring, variables, fields, wiring::Event::Load);
            require(state.h0 == 0 && state.Vcb == 0 && state.fc == 0 && state.s == 0, "opening resets the values");
        } else if (action == "calc") {
            // The spacing before the click, kept so the nominal-stirrups check below can see that
            // s did not change.
            const std::int16_t spacingBefore = state.s;
            const bool ranToEnd =
                runsToEndOrNamedFault([&] { clickThrough(shear::kWiring, variables, fields, "js1"); });
            // With ranToEnd false, any prefix of either path passes, because a too-small section
            // stops after Label20 although its run ends normally; the length is checked below
            // instead.
            requireWritesInOrder(fields, {{"Label20", "ss"}, {"Label20", "ss", "tr"}}, false,
                                 "the calculation writes its fields in order");
            if (const std::string* section = writtenText(fields, "Label20"))
                require(*section == shear::kOrdinaryBeam || *section == shear::kIntermediateBeam ||
                            *section == shear::kThinWebBeam,
                        "Label20 names a section class", *section);
            for (const auto& message : fields.shownMessages)
                require(message == shear::kSectionTooSmall || message == shear::kNominalStirrups, "a known message",
                        message);
            // Only a first message equal to kSectionTooSmall counts as too small.
            const bool tooSmall =
                !fields.shownMessages.empty() && fields.shownMessages.front() == shear::kSectionTooSmall;
            if (tooSmall)
                require(writtenControls(fields).size() == 1 && ranToEnd, "a section too small stops after its class");
            else if (ranToEnd)
                require(writtenText(fields, "ss") != nullptr, "a finished calculation shows the spacing");
            if (const std::string* spacing = writtenText(fields, "ss")) {
                // When a too-small section is found, only Label20 is written, so inside this block
                // any shown message is the nominal-stirrups one.
                require(*spacing == IntText(state.s), "ss shows s", *spacing);
                const bool nominal = !fields.shownMessages.empty();
                require(!nominal || state.s == spacingBefore, "nominal stirrups keep the last spacing");
            }
            if (const std::string* ratio = writtenText(fields, "tr"))
                require(*ratio == RealText(1.5), "an empty tr becomes 1.5", *ratio);
            for (const auto& line : fields.printedLines)
                require(line.rfind("ho=", 0) == 0 && !containsNonNumberWord(line), "the printed line shows numbers",
                        line);
        } else if (action == "clear") {
            clickThrough(shear::kWiring, variables, fields, "Command1");
            // Clearing runs without a trap, and ranToEnd is true, so all fifteen controls must be
            // written, in this order.
            requireWritesInOrder(
                fields, {{"b", "h", "hf", "ass", "c1", "C2", "C3", "c4", "c5", "v", "tr", "asb", "a", "Label20", "ss"}},
                true, "clearing empties the fields in order");
            for (const auto& [control, text] : fields.writes)
                require(text.empty(), "clearing empties", control);
            require(fields.printed().empty(), "clearing erases the printed lines");
        } else if (action == "restore") {
            require(runsToEndOrNamedFault([&] { clickThrough(shear::kWiring, variables, fields, "Command2"); }),
                    "restoring cannot fail");
            requireWritesInOrder(fields, {{"b", "h", "hf", "ass", "c1", "C2", "C3", "c4", "c5", "v", "tr", "asb", "a"}},
                                 true, "restoring writes the fields in order");
            for (const auto& [control, text] : fields.writes)
                if (control.size() > 2 || (control[0] != 'c' && control[0] != 'C'))
                    requireNumberText(text, control);
            require(!fields.isSelected("t1"), "restoring clears 矩形梁");
        } else if (action == "print") {
            clickThrough(shear::kWiring, variables, fields, "Label11");
            // The click must print exactly one line: fyv in SpacedText followed by one space.
            require(fields.printedLines.size() == 1 && fields.printedLines[0] == SpacedText(state.fyv) + " ",
                    "the click prints fyv");
        } else if (action.rfind("leave-", 0) == 0) {
            // The text after "leave-", for example "hf" from "leave-hf".
            const std::string field = action.substr(6);
            const bool failed = wiring::raise(shear::kWiring, variables, fields, wiring::Event::LostFocus, field);
            // raise reports whether the check failed, and exactly one message must go with a
            // failure.
            require(fields.shownMessages.size() == (failed ? 1u : 0u), "a failed check shows its message");
            if (failed)
                require(fields.shownMessages[0] == shear::kTooFewCharacters, "the check's message");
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
    // Each input gets a new window, so saved inputs carry across "!load" events within one script
    // but never from one input to the next.
    zentorra::fuzz::ShearWindow window;
    zentorra::fuzz::playScript(data, size, window);
    return 0;
}
