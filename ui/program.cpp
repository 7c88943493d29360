#include "program.h"

namespace zentorra::ui {

void CalcWindow::returnToMenu()
{
    if (Unload())
        program_.showMenu();
}

Program::Program()
    : factories_{
          {"ban", makeBanWindow},
          {"lian", makeLianWindow},
          {"tt", makeTtWindow},
          {"xzm", makeXzmWindow},
      }
{
    menu_ = makeMenuWindow(*this);
}

Program::~Program() = default;

void Program::start()
{
    menu_->Show();
}

void Program::showMenu()
{
    menu_->Show();
}

void Program::open(const std::string& name)
{
    auto it = windows_.find(name);
    if (it == windows_.end()) {
        const auto factory = factories_.find(name);
        std::unique_ptr<CalcWindow> created = factory == factories_.end() ? nullptr : factory->second(*this);
        if (!created) {
            MsgBox(menu_->form(), QStringLiteral("这个计算窗口尚未完成，暂时不能使用。"));
            return;
        }
        it = windows_.emplace(name, std::move(created)).first;
    }
    it->second->Show();
}

CalcWindow* Program::window(const std::string& name) const
{
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.get();
}

} // namespace zentorra::ui
