#include "program.h"

#include <QMenuBar>

#include "ban_controls.h"
#include "check_strip.h"
#include "core/ban_wiring.h"
#include "core/lian_wiring.h"
#include "core/tt_wiring.h"
#include "core/xzm_wiring.h"
#include "lian_controls.h"
#include "sheet_menu.h"
#include "tt_controls.h"
#include "wired_window.h"
#include "xzm_controls.h"

namespace zentorra::ui {

namespace {

template <typename Variables>
std::unique_ptr<CalcWindow> wired(const WindowDef& def, const wiring::Wiring<Variables>& wiring, Program& program,
                                  int leftTwips, int topTwips)
{
    return std::make_unique<WiredWindow<Variables>>(def, wiring, program, leftTwips, topTwips);
}

} // namespace

void CalcWindow::opened(Form& form)
{
    member_.attach(form);
    // The 计算书 menu joins the bar the member file has put above the client area.
    if (auto* bar = form.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        addSheetMenu(*bar, form);
    addCheckStrip(form, data_);
}

void CalcWindow::returnToMenu()
{
    if (Unload())
        program_.showMenu();
}

Program::Program()
    : factories_{
          {"ban", [](Program& p) { return wired(ban::kWindow, zentorra::ban::kWiring, p, 1200, 3600); }},
          {"lian", [](Program& p) { return wired(lian::kWindow, zentorra::lian::kWiring, p, 1200, 3000); }},
          {"tt", [](Program& p) { return wired(tt::kWindow, zentorra::tt::kWiring, p, 3840, 2415); }},
          {"xzm", [](Program& p) { return wired(xzm::kWindow, zentorra::xzm::kWiring, p, 4185, 2835); }},
      }
{
    menu_ = makeMenuWindow(*this);
}

Program::~Program() = default;

void Program::showMenu()
{
    menu_->Show();
}

void Program::open(const std::string& name)
{
    auto it = windows_.find(name);
    if (it == windows_.end()) {
        const auto factory = factories_.find(name);
        if (factory == factories_.end())
            return;
        it = windows_.emplace(name, factory->second(*this)).first;
    }
    it->second->Show();
}

bool Program::mayEnd()
{
    for (auto& [name, window] : windows_)
        if (window->isOpen() && !window->member().mayClose())
            return false;
    return true;
}

CalcWindow* Program::window(const std::string& name) const
{
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.get();
}

} // namespace zentorra::ui
