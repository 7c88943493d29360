#pragma once

// The program as a desktop expects it: Qt's own texts in the desktop's language, and windows that
// stay on the screen.

#include <QPoint>
#include <QRect>

class QApplication;
class QCoreApplication;
class QWidget;

namespace zentorra::ui {

// Everything the program sets once its application object exists: its names and desktop entry,
// the window icon from the icon theme, Qt's translations, and the user's decimal separator for
// every field conversion.
void setUpApplication(QApplication& application);

// Qt's translations of its standard buttons and dialogs for the system language, from Qt's own
// translations folder. False when there are none for that language: Qt's English stays.
bool installQtTranslations(QCoreApplication& application);

// Where a window whose frame would cover `frame` goes so that it lies inside `available`: the
// same place when it fits, otherwise moved the least along each axis. A window larger than the
// screen keeps its top left corner (and so its title bar) on it.
QPoint keepOnScreen(const QRect& frame, const QRect& available);

// Where a top-level window asked to open with its frame's top left at `position` goes: kept on
// the available geometry of the screen there, its frame counted as large as the open windows' are.
QPoint placeOnScreen(const QWidget& window, const QPoint& position);

} // namespace zentorra::ui
