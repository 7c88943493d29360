#pragma once

// A calculation window wired from its table: each row of the window's wiring becomes one handler
// of the freshly built controls.

#include <QScopedValueRollback>

#include "core/calc_fault.h"
#include "core/sheet.h"
#include "core/wiring.h"
#include "ui/program.h"

namespace zentorra::ui {

template <typename Variables> class WiredWindow final : public CalcWindow {
public:
    WiredWindow(const WindowDef& def, const wiring::Wiring<Variables>& wiring, Program& program, int leftTwips,
                int topTwips)
        : CalcWindow(def, wiring.data, program), wiring_(wiring)
    {
        setPosition(leftTwips, topTwips);
    }

protected:
    void load(Form& form) override
    {
        // A window with a Load handler sets its working values back to 0 there: the picks of an
        // earlier opening no longer count.
        if (wiring::findHandler(wiring_, wiring::Event::Load, {}))
            member().forgetPicks();
        wiring::raise(wiring_, variables_, form, wiring::Event::Load);
    }

    void wire(Form& form) override
    {
        for (const wiring::Handler<Variables>& handler : wiring_.handlers) {
            const std::string_view control = handler.control;
            switch (handler.event) {
            case wiring::Event::Load:
                break;
            case wiring::Event::Click:
                if (handler.returnsToMenu) {
                    form.onClick(control, [this] { returnToMenu(); });
                } else if (findControl(form.definition(), control)->kind == Kind::List) {
                    form.onPick(control, [this, &form, run = handler.run](int index) { run(variables_, form, index); });
                } else if (const wiring::BarsRule<Variables>* bars = wiring::findBarsRule(wiring_, control)) {
                    form.onClick(control, [this, &form, run = handler.run, bars] {
                        run(variables_, form, -1);
                        // Only a calculation that completed gets bars, whose checks join its own.
                        if (form.sheets().hasSheet() && !FaultTrap::dropsEffects())
                            recordBars(form.sheetRecorder()->sheet(), bars->choose(variables_, form));
                    });
                } else {
                    form.onClick(control, [this, &form, run = handler.run] { run(variables_, form, -1); });
                }
                break;
            case wiring::Event::LostFocus:
                checkOnLeaving(form, control, handler.fails);
                break;
            }
        }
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

    const wiring::Wiring<Variables>& wiring_;
    Variables variables_{}; // the window's own values, kept while the window is closed
    bool checking_ = false;
};

} // namespace zentorra::ui
