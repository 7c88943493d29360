#pragma once

// What the program sets up before its first window beyond Qt's defaults: the face and colours of
// everything the windows do not define themselves, the guard that keeps menu keys out of fields,
// and which window a member file given on the command line opens in.

#include <QObject>
#include <QString>
#include <string>

class QApplication;
class QFont;
class QPalette;

namespace zentorra::ui {

// The organisation and program names, so that settings go to a Zentorra folder (a Zentorra key of
// the registry on Windows).
void setProgramNames();

// The system font with a sans-serif Chinese UI face first: left to itself, fontconfig may answer
// a request for a Chinese sans-serif with the brush face the windows' titles use.
QFont interfaceFont(const QFont& systemFont);

// True when the palette draws light text on a dark background.
bool isDarkPalette(const QPalette& palette);

// Sets the interface font, and under a dark desktop palette gives the windows (their menu bars
// and strips included) a light palette with black text, as their fixed light backgrounds need;
// menus' pop-ups and dialogs keep the desktop's colours. A light palette is left as it is.
void applyDesktopLook(QApplication& application);

// Swallows an Alt+key press that no menu or shortcut took, so that it never types its letter into
// the focused field or list (Alt+F with no 文件 menu would otherwise replace a list's text).
class MenuKeyGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window a member file is for ("ban"), read from its calc column; empty, with the reason in
// `fault`, when the file cannot be read or names no calculation.
std::string memberFileWindow(const QString& path, QString& fault);

} // namespace zentorra::ui
