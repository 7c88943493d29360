#include "program.h"

namespace zentorra::ui {

// This window is not built yet: the menu says so when its button is pressed.
std::unique_ptr<CalcWindow> makeXzmWindow(Program&) { return nullptr; }

}  // namespace zentorra::ui
