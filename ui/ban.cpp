/*
 * Builds the ban calculation window, a CalcWindow placed at (1200, 3600). The C1 and C2 picks
 * update one shared ban::State, and 计算 runs the reinforcement design on that state and the form.
 */
#include "core/ban.h"
#include "ban_controls.h"
#include "program.h"

namespace zentorra::ui {

namespace {

class BanWindow : public CalcWindow {
public:
    explicit BanWindow(Program& program) : CalcWindow(ban::kWindow, program) { setPosition(1200, 3600); }

    const zentorra::ban::State& state() const { return state_; }

protected:
    void wire(Form& form) override
    {
        form.onPick("C1", [this](int index) { zentorra::ban::pickConcreteGrade(state_, index); });
        form.onPick("C2", [this](int index) { zentorra::ban::pickSteelGrade(state_, index); });
        // The design gets state_, which holds what the C1 and C2 picks last set, together with the
        // form it reads and writes.
        form.onClick("计算", [this, &form] { zentorra::ban::designReinforcement(state_, form); });
        form.onClick("Command1", [this] { returnToMenu(); });
    }

private:
    zentorra::ban::State state_; // strengths of the last picks, kept while the window is closed
};

} // namespace

std::unique_ptr<CalcWindow> makeBanWindow(Program& program)
{
    return std::make_unique<BanWindow>(program);
}

} // namespace zentorra::ui
