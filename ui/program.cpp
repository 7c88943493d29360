/*
 * Implements the calculation window base and the Program that owns every window. The constructor
 * records one factory per registered window. open creates a window object the first time and keeps
 * it in windows_, and mayEnd asks the open windows before the program ends. CalcWindow::opened
 * gives each loaded form its member file, the sheet menu and the check strip.
 */
#include "ui/program.h"

#include <QMenuBar>

#include "core/registry.h"
#include "ui/check_strip.h"
#include "ui/sheet_menu.h"
#include "ui/wired_window.h"

namespace zentorra::ui {

namespace {

template <typename Variables>
std::unique_ptr<CalcWindow> wired(const registry::WindowEntry& entry, const wiring::Wiring<Variables>& wiring,
                                  Program& program)
{
    return std::make_unique<WiredWindow<Variables>>(entry.def, wiring, program, entry.leftTwips, entry.topTwips);
}

} // namespace

void CalcWindow::opened(Form& form)
{
    // The member file is attached before the sheet menu and check strip are added. That way the
    // menu bar it may put on the form is already there for findChild.
    member_.attach(form);
    // The 计算书 menu joins the bar the member file has put above the client area.
    if (auto* bar = form.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        addSheetMenu(*bar, form);
    addCheckStrip(form, data_);
}

void CalcWindow::returnToMenu()
{
    // Unload returns false when the form refused to close; the menu then stays hidden.
    if (Unload())
        program_.showMenu();
}

Program::Program()
{
    registry::visitWindows([this](const registry::WindowEntry& entry, const auto& wiring) {
        factories_.emplace(std::string(entry.def.name),
                           [&entry, &wiring](Program& p) { return wired(entry, wiring, p); });
    });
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
        // A name with no factory does nothing.
        if (factory == factories_.end())
            return;
        // Once created, an object is kept even after its form closes, so a later open reuses it
        // and Show builds a new form.
        it = windows_.emplace(name, factory->second(*this)).first;
    }
    it->second->Show();
}

bool Program::mayEnd()
{
    // Stops at the first open window whose member refuses, so the windows after it are not asked.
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
