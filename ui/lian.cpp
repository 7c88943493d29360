/*
 * Calculation window whose list picks and buttons call the core lian routines. The picks write
 * into state_, the two design buttons read state_ together with the form, and the clearing button
 * works on the form alone.
 */
#include "core/lian.h"
#include "lian_controls.h"
#include "program.h"

namespace zentorra::ui {

namespace {

class LianWindow : public CalcWindow {
public:
    explicit LianWindow(Program& program) : CalcWindow(lian::kWindow, program) { setPosition(1200, 3000); }

protected:
    // The lambdas capture this and the form by reference, so they rely on the window and its form
    // outliving the connections that Form keeps.
    void wire(Form& form) override
    {
        form.onPick("C1", [this](int index) { zentorra::lian::pickConcreteGrade(state_, index); });
        form.onPick("C2", [this](int index) { zentorra::lian::pickSteelGrade(state_, index); });
        form.onClick("gk1", [this, &form] { zentorra::lian::designLoadCaseOne(state_, form); });
        form.onClick("Command1", [this, &form] { zentorra::lian::designLoadCaseTwo(state_, form); });
        form.onClick("Command3", [&form] { zentorra::lian::clearData(form); });
        form.onClick("Command2", [this] { returnToMenu(); });
    }

private:
    zentorra::lian::State state_; // strengths of the last picks and the last h0, kept while the window is closed
};

} // namespace

// The window type stays in this file; callers see only a CalcWindow.
std::unique_ptr<CalcWindow> makeLianWindow(Program& program)
{
    return std::make_unique<LianWindow>(program);
}

} // namespace zentorra::ui
