/*
 * The T-beam calculation window: list picks and button clicks on its controls go to the
 * zentorra::tt functions, which share one State kept across openings.
 */
#include "core/tt.h"
#include "program.h"
#include "tt_controls.h"

namespace zentorra::ui {

namespace {

class TtWindow : public CalcWindow {
public:
    // Fixed opening position in twips.
    explicit TtWindow(Program& program) : CalcWindow(tt::kWindow, program) { setPosition(3840, 2415); }

protected:
    void wire(Form& form) override
    {
        form.onPick("C1", [this](int index) { zentorra::tt::pickConcreteGrade(state_, index); });
        form.onPick("C2", [this](int index) { zentorra::tt::pickSteelGrade(state_, index); });
        // Each handler captures the form just built; wire runs again for every fresh build, so no
        // handler outlives its controls.
        form.onClick("Command1", [this, &form] { zentorra::tt::computeFlangeWidth(state_, form); });
        form.onClick("Command2", [this, &form] { zentorra::tt::designReinforcement(state_, form); });
        // Clearing takes no state, so Command4 can still restore the previous data.
        form.onClick("Command3", [&form] { zentorra::tt::clearData(form); });
        form.onClick("Command4", [this, &form] { zentorra::tt::restorePreviousData(state_, form); });
        form.onClick("Command5", [this] { returnToMenu(); });
    }

private:
    // Strengths of the last picks and the previous data, kept while the window is closed.
    zentorra::tt::State state_;
};

} // namespace

std::unique_ptr<CalcWindow> makeTtWindow(Program& program)
{
    return std::make_unique<TtWindow>(program);
}

} // namespace zentorra::ui
