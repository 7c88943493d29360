#include <QScopedValueRollback>

#include "core/xzm.h"
#include "program.h"
#include "xzm_controls.h"

namespace zentorra::ui {

namespace {

class XzmWindow : public CalcWindow {
public:
    explicit XzmWindow(Program& program) : CalcWindow(xzm::kWindow, program) { setPosition(4185, 2835); }

protected:
    void load(Form& form) override { zentorra::xzm::load(state_, form); }

    void wire(Form& form) override
    {
        form.onPick("c1", [this](int index) { zentorra::xzm::pickConcreteGrade(state_, index); });
        form.onPick("C2", [this](int index) { zentorra::xzm::pickBentBarGrade(state_, index); });
        form.onPick("C3", [this](int index) { zentorra::xzm::pickStirrupGrade(state_, index); });
        form.onPick("c5", [this](int index) { zentorra::xzm::pickStirrupDiameter(state_, index); });
        form.onPick("c4", [this, &form](int index) { zentorra::xzm::pickLoadType(state_, index, form); });
        form.onClick("js1", [this, &form] { zentorra::xzm::designStirrups(state_, saved_, form); });
        form.onClick("Command1", [&form] { zentorra::xzm::clearInputs(form); });
        form.onClick("Command2", [this, &form] { zentorra::xzm::restoreInputs(saved_, form); });
        form.onClick("Command3", [this] { returnToMenu(); });
        form.onClick("Label11", [this, &form] { zentorra::xzm::printStirrupStrength(state_, form); });

        checkOnLeaving(form, "h", zentorra::xzm::failsHeightCheck);
        checkOnLeaving(form, "hf", zentorra::xzm::failsFlangeHeightCheck);
        checkOnLeaving(form, "asb", zentorra::xzm::failsBentBarAreaCheck);
        checkOnLeaving(form, "a", zentorra::xzm::failsBentAngleCheck);
    }

private:
    // A field that fails its check gets the focus back. While a check runs, the focus leaving any
    // other field (the one just entered, as the focus returns) is not a leaving by the user, so
    // two failing neighbours never hand the focus and the message back and forth.
    void checkOnLeaving(Form& form, std::string_view field, bool (*fails)(Fields&))
    {
        form.onLostFocus(field, [this, &form, field, fails] {
            if (checking_)
                return;
            const QScopedValueRollback<bool> guard(checking_, true);
            if (fails(form))
                form.SetFocus(field);
        });
    }

    zentorra::xzm::State state_;       // working values, back to 0 at every opening
    zentorra::xzm::SavedInputs saved_; // inputs of the last completed calculation, for the whole run
    bool checking_ = false;
};

} // namespace

std::unique_ptr<CalcWindow> makeXzmWindow(Program& program)
{
    return std::make_unique<XzmWindow>(program);
}

} // namespace zentorra::ui
