#pragma once

// The program's windows: the main menu and one object per calculation window, created the first
// time the menu opens it and kept until the program ends.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/wiring.h"
#include "ui/member_file.h"
#include "ui/toolkit.h"

namespace zentorra::ui {

class Program;

// Every calculation window returns to the menu with a button of its own, and keeps its member
// in a file.
class CalcWindow : public WindowObject {
public:
    CalcWindow(const WindowDef& def, const wiring::WindowData& data, Program& program)
        : WindowObject(def), program_(program), member_(data), data_(data)
    {
    }

    MemberFile& member() { return member_; }

protected:
    void returnToMenu(); // Unload this window, show the menu
    void opened(Form& form) override;

private:
    Program& program_;
    MemberFile member_;
    const wiring::WindowData& data_;
};

using WindowFactory = std::function<std::unique_ptr<CalcWindow>(Program&)>;

class Program : public QObject {
    Q_OBJECT
public:
    Program();
    ~Program() override;

    void showMenu(); // at start the only window; again whenever a window returns to it
    // A menu button: create the window object if it is the first opening, then Show it.
    void open(const std::string& window);
    WindowObject& menu() { return *menu_; }
    // The object of a calculation window, or nullptr before its first opening.
    CalcWindow* window(const std::string& name) const;
    // Before the program ends: each open window with unsaved changes asks once; false when one
    // of them is to stay.
    bool mayEnd();

private:
    std::unique_ptr<WindowObject> menu_;
    std::map<std::string, WindowFactory> factories_;
    std::map<std::string, std::unique_ptr<CalcWindow>> windows_;
};

std::unique_ptr<WindowObject> makeMenuWindow(Program& program);

} // namespace zentorra::ui
