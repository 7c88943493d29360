#include "menu_controls.h"
#include "program.h"

namespace zentorra::ui {

namespace {

class MenuWindow : public WindowObject {
public:
    explicit MenuWindow(Program& program) : WindowObject(banlian::kWindow), program_(program)
    {
        setPosition(1200, 600);
    }

protected:
    void wire(Form& form) override
    {
        form.onClick("单向板", [this] { program_.open("ban"); });
        form.onClick("梁", [this] { program_.open("lian"); });
        form.onClick("Command1", [this] { program_.open("tt"); });
        form.onClick("Command2", [this] { program_.open("xzm"); });
        form.onClick("exit0", [this] {
            if (!program_.mayEnd())
                return;
            Unload();
            End();
        });
    }

private:
    Program& program_;
};

} // namespace

std::unique_ptr<WindowObject> makeMenuWindow(Program& program)
{
    return std::make_unique<MenuWindow>(program);
}

} // namespace zentorra::ui
