// The slab window driven by an event script (see fuzz_support.h): texts typed into h, a and m (or
// into the result fields), picks in C1 and C2, number settings, and "!calc" for "计算".

#include <cstdint>

#include "core/slab_wiring.h"
#include "fuzz/fuzz_support.h"

namespace zentorra::fuzz {
namespace {

struct SlabWindow {
    slab::State state;
    RecordingFields fields;

    void pick(const std::string& list, int index)
    {
        pickThrough(slab::kWiring, state, fields, list, index);
        require(fields.writes.empty(), "a pick writes no field");
        require(state.fc == 0.0 || state.fc == 10.0 || state.fc == 12.5 || state.fc == 15.0 || state.fc == 17.5,
                "fc is a concrete strength of the table");
        require(state.fy == 0 || state.fy == 210 || state.fy == 310, "fy is grade I or II");
    }

    void act(const std::string& action)
    {
        if (action != "calc")
            return;
        const bool ranToEnd = runsToEndOrNamedFault([&] { clickThrough(slab::kWiring, state, fields, "计算"); });
        // αs, γs and As are written in this order, each once; a fault leaves the later ones as they were.
        requireWritesInOrder(fields, {{"y", "r", "x"}}, ranToEnd, "the slab writes y, r, x in order");
        for (const auto& [control, text] : fields.writes)
            requireNumberText(text, control);
    }
};

} // namespace
} // namespace zentorra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zentorra::fuzz::SlabWindow window;
    zentorra::fuzz::playScript(data, size, window);
    return 0;
}
