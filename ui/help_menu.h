#pragma once

// The 帮助 menu of a calculation window: 使用说明 (F1) opens the manual shipped with the program in
// the desktop's browser, 关于 Zentorra says what the program is and what it is not.

#include <QString>

class QMenuBar;
class QWidget;

namespace zentorra::ui {

// Adds 帮助(&H) to the bar, once.
void addHelpMenu(QMenuBar& bar, QWidget& window);

// The manual's file, found from the program's own folder; empty when it is not there.
QString manualPath();

// The text of 关于 Zentorra: version, licence, the design code and the engineer's check.
QString aboutText();

} // namespace zentorra::ui
