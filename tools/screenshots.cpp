// Renders one window offscreen into a PNG, after typing, picking and clicking as a user would:
//   zentorra-screenshots OUT.png WINDOW [ACTION...]
// WINDOW is banlian (the menu), ban, lian, tt or xzm. An ACTION is control=text (type the text),
// control#index (pick that list entry) or control! (click). Message boxes are answered at once
// and their texts printed on standard error.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <cstdio>

#include "ui/program.h"
#include "ui/toolkit.h"

using namespace zentorra::ui;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zentorra-screenshots OUT.png WINDOW [control=text|control#index|control!]...\n");
        return 2;
    }
    setMessageBoxHandler(
        [](QWidget*, const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    Program program;
    program.showMenu();
    const std::string window = argv[2];
    Form* form = program.menu().form();
    if (window != "banlian") {
        program.open(window);
        CalcWindow* object = program.window(window);
        form = object ? object->form() : nullptr;
    }
    if (!form) {
        std::fprintf(stderr, "zentorra-screenshots: no window %s\n", window.c_str());
        return 2;
    }

    for (int i = 3; i < argc; ++i) {
        const QString action = QString::fromLocal8Bit(argv[i]);
        if (const qsizetype eq = action.indexOf('='); eq > 0) {
            form->setText(utf8(action.left(eq)), utf8(action.mid(eq + 1)));
        } else if (const qsizetype hash = action.lastIndexOf('#'); hash > 0) {
            auto* list = qobject_cast<QComboBox*>(form->control(utf8(action.left(hash))));
            const int index = action.mid(hash + 1).toInt();
            if (list) {
                list->setCurrentIndex(index);
                emit list->activated(index);
            }
        } else if (action.endsWith('!')) {
            QWidget* target = form->control(utf8(action.chopped(1)));
            if (auto* button = qobject_cast<QAbstractButton*>(target))
                button->click();
        }
        QApplication::processEvents();
        if (window != "banlian" && !program.window(window)->form())
            break; // the window closed itself
    }
    if (window != "banlian")
        form = program.window(window)->form();
    if (!form)
        return 1;
    form->show();
    QApplication::processEvents();
    return form->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
