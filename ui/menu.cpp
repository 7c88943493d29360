/*
 * Builds the main menu window. Each registered calculation window gets a menu button that opens it
 * through the Program. The exit0 button ends the program, but only after every open window has
 * agreed to close.
 */
#include "core/registry.h"
#include "forms/menu_controls.h"
#include "ui/program.h"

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
        registry::visitWindows([&](const registry::WindowEntry& entry, const auto&) {
            // The window name is copied into a std::string that the handler owns, so the handler
            // keeps no reference to the registry entry.
            form.onClick(entry.menuButton, [this, window = std::string(entry.def.name)] { program_.open(window); });
        });
        form.onClick("exit0", [this] {
            if (!program_.mayEnd())
                return;
            // Unload closes the menu's own form first. End then hides every remaining top-level
            // window and stops the event loop.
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
